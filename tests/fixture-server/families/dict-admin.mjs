// What the dictionary page needs beyond the dictionary family: the items of one type, found by
// name, as the flat list the page builds its tree from.
import { ok } from '../reply.mjs'

const ITEMS = 'admin/dict/info'

export default {
  operations: {
    // {typeId, keyWord, order, sort ...}: all matching items at once (no pages).
    [`${ITEMS}/list`]: ({ body, records }) => {
      const word = body.keyWord ? String(body.keyWord) : ''
      const rows = (records[ITEMS] ?? [])
        .filter((r) => body.typeId === undefined || body.typeId === null || String(r.typeId) === String(body.typeId))
        .filter((r) => !word || String(r.name ?? '').includes(word))
      const dir = body.sort === 'asc' ? 1 : -1
      const key = ['orderNum', 'createTime', 'updateTime', 'id'].includes(body.order) ? body.order : undefined
      return ok(key ? [...rows].sort((a, b) => (a[key] > b[key] ? dir : a[key] < b[key] ? -dir : 0)) : rows)
    },
  },
}
