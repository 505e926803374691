// The department family: a small department tree; the list carries each parent's name, deletion
// takes the users along or hands them to the parent, and the order save rewrites the tree.
import { fail, ok } from '../reply.mjs'

export const DEPTS = 'admin/base/sys/department'
export const USERS = 'admin/base/sys/user'
const TIME = '2026-01-01 00:00:00'

// [id, name, parentId, orderNum]
export const SEED_DEPTS = [
  [1, '总公司', null, 0],
  [2, '研发部', 1, 0],
  [3, '前端组', 2, 0],
  [4, '后端组', 2, 1],
  [5, '市场部', 1, 1],
]

const same = (a, b) => String(a) === String(b)

/** The department and every department below it. */
function subtree(depts, id) {
  const ids = [id]
  for (let i = 0; i < ids.length; i++) for (const d of depts) if (same(d.parentId, ids[i])) ids.push(d.id)
  return ids
}

export default {
  seed(records) {
    records[DEPTS] = SEED_DEPTS.map(([id, name, parentId, orderNum]) => ({ id, name, parentId, orderNum, createTime: TIME, updateTime: TIME }))
  },

  operations: {
    [`${DEPTS}/list`]: ({ records }) => {
      const depts = records[DEPTS] ?? []
      const names = new Map(depts.map((p) => [String(p.id), p.name]))
      return ok(depts.map((d) => ({ ...d, parentName: d.parentId === null || d.parentId === undefined ? null : names.get(String(d.parentId)) ?? null })))
    },

    // {ids, deleteUser}: the departments go with all below them; their users are deleted, or moved
    // to the parent of the deleted department.
    [`${DEPTS}/delete`]: ({ body, records }) => {
      const depts = records[DEPTS] ?? []
      const users = (records[USERS] ??= [])
      for (const id of Array.isArray(body.ids) ? body.ids : []) {
        const dept = depts.find((d) => same(d.id, id))
        if (!dept) continue
        if (dept.parentId === null || dept.parentId === undefined) return fail('不能删除顶级部门')
        const gone = subtree(depts, dept.id).map(String)
        for (let i = users.length - 1; i >= 0; i--) {
          if (!gone.includes(String(users[i].departmentId))) continue
          if (body.deleteUser) users.splice(i, 1)
          else users[i].departmentId = dept.parentId
        }
        for (let i = depts.length - 1; i >= 0; i--) if (gone.includes(String(depts[i].id))) depts.splice(i, 1)
      }
      return ok(null)
    },

    // A list of {id, parentId, orderNum}.
    [`${DEPTS}/order`]: ({ body, records }) => {
      if (!Array.isArray(body)) return fail('参数错误')
      const depts = records[DEPTS] ?? []
      for (const e of body) {
        const dept = depts.find((d) => same(d.id, e.id))
        if (dept) Object.assign(dept, { parentId: e.parentId ?? null, orderNum: Number(e.orderNum) || 0 })
      }
      return ok(null)
    },
  },
}
