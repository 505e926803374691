// The dictionary family: dictionary types and their items, seeded with the dictionaries the console
// reads ("itemType", "language", "jsonItemType", "occupation"), and the dictionaries by type key.
import { ok } from '../reply.mjs'

const TYPES = 'admin/dict/type'
const ITEMS = 'admin/dict/info'
const TIME = '2026-01-01 00:00:00'

export const SEED_TYPES = [
  { id: 1, name: '项目类型', key: 'itemType' },
  { id: 2, name: '语言', key: 'language' },
  { id: 3, name: 'JSON类型', key: 'jsonItemType' },
  { id: 4, name: '职业', key: 'occupation' },
]

// [id, typeId, name, value, orderNum, parentId]
const SEED_ITEMS = [
  [1, 1, '网站', 'web', 3, null],
  [2, 1, '应用', 'app', 2, null],
  [3, 1, '小程序', 'mini', 1, 2],
  [4, 1, '桌面', '', 2, 2],
  [5, 1, '后台', 'admin', 0, null],
  [10, 2, '英语', 'enUS', 1, null],
  [11, 2, '繁体中文', 'zhTW', 2, null],
  [12, 2, '日语', 'jaJP', 3, null],
  [20, 3, '配置', 'config', 1, null],
  [21, 3, '文案', 'copy', 2, null],
  [30, 4, '设计', '0', 1, null],
  [31, 4, '开发', '1', 2, null],
  [32, 4, '测试', '2', 3, null],
]

const stamp = (r) => ({ ...r, createTime: TIME, updateTime: TIME })

export default {
  seed(records) {
    records[TYPES] = SEED_TYPES.map(stamp)
    records[ITEMS] = SEED_ITEMS.map(([id, typeId, name, value, orderNum, parentId]) =>
      stamp({ id, typeId, name, value, orderNum, remark: null, parentId }),
    )
  },

  operations: {
    // {types: [keys]} for those types, no field for all; the reply maps each known key to its items.
    'admin/dict/info/data': ({ body, records }) => {
      const types = (records[TYPES] ?? []).filter((t) => !Array.isArray(body.types) || body.types.includes(t.key))
      const items = records[ITEMS] ?? []
      return ok(Object.fromEntries(types.map((t) => [t.key, items.filter((i) => String(i.typeId) === String(t.id))])))
    },
    'admin/dict/info/types': ({ records }) => ok(records[TYPES] ?? []),
  },
}
