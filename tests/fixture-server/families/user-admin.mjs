// The console's own users: seeded into the department tree with roles; the page filters by
// department and carries the department's name and the role names, the form reads and writes
// `roleIdList`, and users move between departments. Passwords are kept only as a digest.
import { createHash } from 'node:crypto'
import { fail, ok } from '../reply.mjs'
import { catalogue } from '../catalogue.mjs'
import { crudOperation } from '../crud.mjs'
import { DEPTS, USERS } from './department.mjs'

const ROLES = 'admin/base/sys/role'
const TIME = '2026-01-01 00:00:00'

const digest = (password) => 'sha256:' + createHash('sha256').update(String(password)).digest('hex')
const same = (a, b) => String(a) === String(b)

// [id, username, name, nickName, departmentId, roleIds]
const SEED_USERS = [
  [1, 'admin', '超级管理员', '管理员', 1, [1]],
  [2, 'zhangsan', '张三', '小张', 2, [2]],
  [3, 'lisi', '李四', '小李', 3, [2, 3]],
  [4, 'wangwu', '王五', '小王', 5, [3]],
]

/** A user as the page lists it: the department's name and the role names beside the ids. */
function pageRow(user, records) {
  const { password: _password, ...row } = user
  const dept = (records[DEPTS] ?? []).find((d) => same(d.id, user.departmentId))
  const roles = (records[ROLES] ?? []).filter((r) => (user.roleIds ?? []).some((id) => same(id, r.id)))
  return { ...row, departmentName: dept?.name ?? null, roleName: roles.map((r) => r.name).join(',') }
}

/** The form's fields as stored: `roleIdList` becomes the user's roles, a password its digest. */
function stored(body) {
  const { roleIdList, password, ...rest } = body
  const out = { ...rest }
  if (Array.isArray(roleIdList)) out.roleIds = roleIdList
  if (password !== undefined && password !== null && password !== '') {
    out.password = digest(password)
    out.passwordV = (Number(rest.passwordV) || 1) + 1
  }
  return out
}

export default {
  seed(records) {
    records[USERS] = SEED_USERS.map(([id, username, name, nickName, departmentId, roleIds]) => ({
      id, username, name, nickName, departmentId, roleIds,
      password: digest('123456'), passwordV: 1, headImg: null, phone: null, email: null, remark: null,
      status: 1, socketId: null, createTime: TIME, updateTime: TIME,
    }))
  },

  operations: {
    // The page request plus `departmentIds` (any of them); the keyword looks at user name and name.
    [`${USERS}/page`]: ({ body, records }) => {
      const ids = Array.isArray(body.departmentIds) ? body.departmentIds.map(String) : undefined
      const word = body.keyWord ? String(body.keyWord) : ''
      const users = (records[USERS] ?? [])
        .filter((u) => !ids || ids.includes(String(u.departmentId)))
        .filter((u) => !word || [u.username, u.name].some((v) => String(v ?? '').includes(word)))
        .map((u) => pageRow(u, records))
      const { keyWord: _k, departmentIds: _d, ...rest } = body
      return crudOperation('page', { service: catalogue.byNamespace.get(USERS), records: users, body: rest })
    },

    // The whole record (the password digest included, as such servers send it) with its role ids
    // as the form names them.
    [`${USERS}/info`]: ({ query, records }) => {
      const user = (records[USERS] ?? []).find((u) => same(u.id, query.id))
      if (!user) return fail('数据不存在')
      const { roleIds, ...rest } = user
      return ok({ ...rest, roleIdList: roleIds ?? [] })
    },

    [`${USERS}/add`]: ({ body, records }) => {
      const users = (records[USERS] ??= [])
      if (users.some((u) => u.username === body.username)) return fail('用户名已经存在~')
      if (!body.password) return fail('密码不能为空')
      return crudOperation('add', { service: catalogue.byNamespace.get(USERS), records: users, body: { passwordV: 1, status: 1, ...stored(body) } })
    },

    [`${USERS}/update`]: ({ body, records }) =>
      crudOperation('update', { service: catalogue.byNamespace.get(USERS), records: (records[USERS] ??= []), body: stored(body) }),

    // {departmentId, userIds}
    [`${USERS}/move`]: ({ body, records }) => {
      if (!(records[DEPTS] ?? []).some((d) => same(d.id, body.departmentId))) return fail('部门不存在')
      const ids = Array.isArray(body.userIds) ? body.userIds.map(String) : []
      for (const u of records[USERS] ?? []) if (ids.includes(String(u.id))) u.departmentId = body.departmentId
      return ok(null)
    },
  },
}
