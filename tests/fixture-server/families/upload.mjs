// Uploads: the upload mode the server names, the credentials it hands out for each cloud store,
// and its own upload address ("local": the multipart form parsed and the file kept in memory).
// The cloud stores are the stand-ins of tests/fixtures/cloud-stores, started once with this module
// and emptied at every reset; stored files (local ones too) are served back from them.
import { fail, ok, withStatus } from '../reply.mjs'
import { startCloudStores } from '../../fixtures/cloud-stores/index.mjs'
import { parseMultipart } from '../../fixtures/cloud-stores/multipart.mjs'

export const stores = await startCloudStores()
// They live as long as the process; a test run need not stop them.
stores.unref()

const STORES = ['cos', 'oss', 'qiniu', 'aws', 'minio', 'local']

/** A stored file's address on the local stand-in. */
export function storeLocal(key, type, data) {
  stores.local.files.set(key, { type, data })
  return `${stores.local.root}/uploads/${encodeURIComponent(key)}`
}

/** The local upload: exactly "key" and "file", in that order. */
function localUpload(req, raw) {
  let parts
  try {
    parts = parseMultipart(raw, req.headers['content-type'])
  } catch (err) {
    return withStatus(400, fail(`the form does not parse: ${err.message}`))
  }
  const [key, file] = parts
  if (parts.length !== 2 || key.name !== 'key' || !('value' in key) || file.name !== 'file' || !file.file) {
    return withStatus(400, fail('the form must hold "key" and then "file"'))
  }
  return ok(storeLocal(key.value, file.file.type || 'application/octet-stream', file.file.data))
}

export default {
  // `mode`: what "uploadMode" answers.
  state: () => {
    stores.reset()
    return { mode: { mode: 'local', type: 'local' } }
  },

  /** `uploadMode`: "local", a store type ("oss", ...), or any value answered as it is (for
   * replies of an unknown shape). `storeFail`: {<type>: {status, code?, message?} | "hang" | null}. */
  switch(state, body) {
    if (typeof body.uploadMode === 'string') {
      state.mode = body.uploadMode === 'local' ? { mode: 'local', type: 'local' } : { mode: 'cloud', type: body.uploadMode }
    } else if (body.uploadMode !== undefined) state.mode = body.uploadMode
    for (const [type, mode] of Object.entries(body.storeFail ?? {})) stores[type]?.fail(mode)
  },

  operations: {
    'admin/base/comm/uploadMode': ({ state }) => ok(state.mode),
    // The same address takes the local upload (a form) and hands out a store's credentials (JSON).
    'admin/base/comm/upload': ({ req, raw, body, state }) => {
      if (/^multipart\//i.test(String(req.headers['content-type'] ?? ''))) return localUpload(req, raw)
      const store = stores[state.mode?.type]
      if (!store || state.mode.type === 'local') return fail(`no cloud store of type ${state.mode?.type}`)
      return ok(store.credentials(body))
    },
    // Where the stand-ins listen and what they were sent, for the tests.
    '/cloud-stores': {
      open: true,
      handle: () =>
        Object.fromEntries(STORES.map((type) => [type, { root: stores[type].root, journal: stores[type].journal, keys: [...stores[type].files.keys()] }])),
    },
  },
}
