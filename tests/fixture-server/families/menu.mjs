// The menu family: a menu tree to edit (directories, menus, permission entries), the export of
// chosen menus, and the import that other systems offer for the menu sync. The import is answered
// without a token: it is guarded by the sync key in the "apiKeys" header, and what it takes in is
// merged into this server's menus (readable through /__fixture/records).
import { fail, ok } from '../reply.mjs'

export const MENU_NS = 'admin/base/sys/menu'

/** The key the sync's targets expect unless a switch sets another. */
export const DEFAULT_SYNC_KEY = '4d1f8e0b6c2a9735e8b0d4f16a2c7e93'

const T = '2026-01-01 00:00:00'
const menu = (id, parentId, name, type, orderNum, more = {}) => ({
  id, parentId, name, type, orderNum, router: null, perms: null, icon: null, viewPath: null, keepAlive: true, isShow: true,
  createTime: T, updateTime: T, ...more,
})

/** The seeded menu tree: the system pages of the console with their permission entries. */
export function seedMenus() {
  return [
    menu(1, null, '系统管理', 0, 1, { router: '/sys', icon: 'icon-set' }),
    menu(2, 1, '权限管理', 0, 1, { router: '/sys/perm', icon: 'icon-auth' }),
    menu(3, 2, '菜单列表', 1, 1, { router: '/sys/menu', icon: 'icon-common', viewPath: 'modules/base/views/menu/index.vue' }),
    menu(4, 3, '新增', 2, 1, { perms: 'base:sys:menu:add' }),
    menu(5, 3, '删除', 2, 2, { perms: 'base:sys:menu:delete' }),
    menu(6, 3, '修改', 2, 3, { perms: 'base:sys:menu:update,base:sys:menu:info' }),
    menu(7, 3, '查询', 2, 4, { perms: 'base:sys:menu:page,base:sys:menu:list' }),
    menu(8, 2, '角色列表', 1, 2, { router: '/sys/role', icon: 'icon-dept', viewPath: 'modules/base/views/role.vue' }),
    menu(9, 8, '角色权限', 2, 1, { perms: 'base:sys:role:add,base:sys:role:delete,base:sys:role:update,base:sys:role:info,base:sys:role:page,base:sys:role:list' }),
    menu(10, 1, '数据管理', 0, 2, { router: '/sys/data', icon: 'icon-data' }),
    menu(11, 10, '数据回收站', 1, 1, { router: '/sys/recycle', icon: 'icon-delete', viewPath: 'modules/recycle/views/data.vue' }),
    menu(12, 11, '恢复', 2, 1, { perms: 'recycle:data:restore,recycle:data:page' }),
    menu(13, null, '用户管理', 0, 2, { router: '/user', icon: 'icon-user' }),
    menu(14, 13, '用户列表', 1, 1, { router: '/user/list', icon: 'icon-user', viewPath: 'modules/user/views/list.vue' }),
  ]
}

export default {
  state: () => ({ syncKey: DEFAULT_SYNC_KEY, imports: 0 }),

  /** `syncKey`: the key this server's import expects in "apiKeys". */
  switch(state, body) {
    if (typeof body.syncKey === 'string') state.syncKey = body.syncKey
  },

  seed(records) {
    records[MENU_NS] = seedMenus()
  },

  operations: {
    [`${MENU_NS}/export`]: ({ body, records }) => {
      const ids = Array.isArray(body.ids) ? body.ids.map(String) : []
      if (!ids.length) return fail('请选择要导出的菜单')
      return ok(records[MENU_NS].filter((m) => ids.includes(String(m.id))).map((m) => ({ ...m })))
    },
    [`${MENU_NS}/import`]: ({ body, req, state, records }) => {
      if (req.headers['apikeys'] !== state.syncKey) return fail('apiKeys 不正确')
      if (!Array.isArray(body.menus)) return fail('菜单数据格式不正确')
      const list = records[MENU_NS]
      for (const m of body.menus) {
        if (!m || typeof m !== 'object') continue
        const at = list.findIndex((r) => String(r.id) === String(m.id))
        if (at >= 0) list[at] = { ...list[at], ...m }
        else list.push({ ...m })
      }
      state.imports++
      return ok(null)
    },
  },
}
