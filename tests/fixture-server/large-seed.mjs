// Seeds far beyond the demo's sizes, for the pages and benches that must stay usable with the
// lists of a large organisation: thousands to tens of thousands of departments, menus or items of
// one dictionary type, as one tree of several levels (as such lists are in life, not one flat
// level). Switch `seed: { "<namespace>": count }` replaces that service's records.
export const LARGE_DEPTS = 'admin/base/sys/department'
export const LARGE_MENUS = 'admin/base/sys/menu'
export const LARGE_DICT_ITEMS = 'admin/dict/info'
/** The dictionary type the large item list belongs to (its seeded items are replaced). */
export const LARGE_DICT_TYPE = 4

const T = '2026-01-01 00:00:00'
const ROOTS = 10
const BRANCH = 10

/** Node i (1-based) of a tree of `ROOTS` roots and `BRANCH` children a node, numbered level by level. */
const parentOf = (i) => (i <= ROOTS ? null : Math.floor((i - ROOTS - 1) / BRANCH) + 1)
const firstChild = (i) => ROOTS + (i - 1) * BRANCH + 1
const orderOf = (i) => (i <= ROOTS ? i - 1 : (i - ROOTS - 1) % BRANCH)

/** The records of a tree of `count` nodes, each made by `make(id, parentId, orderNum)`. */
function tree(count, make) {
  return Array.from({ length: count }, (_, k) => make(k + 1, parentOf(k + 1), orderOf(k + 1)))
}

export function largeDepartments(count) {
  return tree(count, (id, parentId, orderNum) => ({ id, name: `部门 ${id}`, parentId, orderNum, createTime: T, updateTime: T }))
}

/** Directories over menus over permission entries: a node with children of children is a
 * directory, one whose children are leaves a menu, a leaf a permission entry. */
export function largeMenus(count) {
  const holds = (i) => firstChild(i) <= count
  return tree(count, (id, parentId, orderNum) => {
    const type = !holds(id) ? 2 : holds(firstChild(id)) ? 0 : 1
    return {
      id, parentId, name: `菜单 ${id}`, type, orderNum, keepAlive: true, isShow: true, icon: type === 2 ? null : 'icon-common',
      router: type === 2 ? null : `/large/${id}`, viewPath: type === 1 ? 'modules/base/views/info.vue' : null,
      perms: type === 2 ? `large:menu:${id}` : null, createTime: T, updateTime: T,
    }
  })
}

/** Items of one dictionary type, ids after every seeded item's. */
export function largeDictItems(count, firstId = 100000) {
  return tree(count, (n, parent, orderNum) => ({
    id: firstId + n, typeId: LARGE_DICT_TYPE, name: `条目 ${n}`, value: `v${n}`, orderNum, remark: null,
    parentId: parent === null ? null : firstId + parent, createTime: T, updateTime: T,
  }))
}

/** Applies a `seed` switch to the records. */
export function seedLarge(records, seed) {
  for (const [ns, count] of Object.entries(seed ?? {})) {
    const n = Number(count)
    if (!Number.isInteger(n) || n < 0) continue
    if (ns === LARGE_DEPTS) records[ns] = largeDepartments(n)
    else if (ns === LARGE_MENUS) records[ns] = largeMenus(n)
    else if (ns === LARGE_DICT_ITEMS) records[ns] = [...(records[ns] ?? []).filter((r) => r.typeId !== LARGE_DICT_TYPE), ...largeDictItems(n)]
    // Other services have no large seed: their records stay.
  }
}
