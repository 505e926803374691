// The parameter family: one parameter of each data type (text, rich text, files), and the local
// file upload the parameter form's files (and other upload fields) go through.
import { fail, ok } from '../reply.mjs'

const PARAMS = 'admin/base/sys/param'
const TIME = '2026-01-01 00:00:00'
export const UPLOADED_BASE = 'https://files.test/uploads/'

export const SEED_PARAMS = [
  { id: 1, name: '站点名称', keyName: 'siteName', dataType: 0, data: 'Zorvik', remark: '显示在标题栏' },
  { id: 2, name: '关于我们', keyName: 'about', dataType: 1, data: '<p>关于<strong>我们</strong></p>', remark: null },
  { id: 3, name: '协议文件', keyName: 'agreement', dataType: 2, data: '["https://files.test/agreement.pdf"]', remark: null },
]

/** The multipart field `key` (the stored file name) of a local upload. */
function uploadKey(body) {
  const raw = typeof body?._raw === 'string' ? body._raw : ''
  return /name="key"\r?\n\r?\n([^\r\n]*)/.exec(raw)?.[1]
}

function upload({ body }) {
  const key = uploadKey(body)
  return key ? ok(UPLOADED_BASE + encodeURIComponent(key)) : fail('上传文件为空')
}

export default {
  seed(records) {
    records[PARAMS] = SEED_PARAMS.map((p) => ({ ...p, createTime: TIME, updateTime: TIME }))
  },

  operations: {
    'admin/base/comm/uploadMode': () => ok({ mode: 'local', type: 'local' }),
    // The local upload is addressed below the base path or at the system root.
    'admin/base/comm/upload': upload,
    '/admin/base/comm/upload': upload,
  },
}
