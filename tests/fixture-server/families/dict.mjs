// The dictionary family's own operations: the dictionaries by type key, and the list of types.
import { ok } from '../reply.mjs'

export default {
  operations: {
    'admin/dict/info/data': () => ok({}),
    'admin/dict/info/types': () => ok([]),
  },
}
