// The parameter family: one parameter of each data type (text, rich text, files). Uploads of the
// parameter form's files go through the upload family.

const PARAMS = 'admin/base/sys/param'
const TIME = '2026-01-01 00:00:00'

export const SEED_PARAMS = [
  { id: 1, name: '站点名称', keyName: 'siteName', dataType: 0, data: 'Zorvik', remark: '显示在标题栏' },
  { id: 2, name: '关于我们', keyName: 'about', dataType: 1, data: '<p>关于<strong>我们</strong></p>', remark: null },
  { id: 3, name: '协议文件', keyName: 'agreement', dataType: 2, data: '["https://files.test/agreement.pdf"]', remark: null },
]

export default {
  seed(records) {
    records[PARAMS] = SEED_PARAMS.map((p) => ({ ...p, createTime: TIME, updateTime: TIME }))
  },
}
