// The demo module's three tenant operations, answered with the goods as the server would list them.
// The generic CRUD answers the goods' standard operations over its seeded records.
import { ok } from '../reply.mjs'

export const GOODS_NS = 'admin/demo/goods'

const tenant = ({ records }) => ok(records[GOODS_NS].map((g) => ({ ...g })))

export default {
  operations: {
    'admin/demo/tenant/noTenant': tenant,
    'admin/demo/tenant/noUse': tenant,
    'admin/demo/tenant/use': tenant,
  },
}
