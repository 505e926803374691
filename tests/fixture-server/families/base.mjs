// The base family's own operations: the signed-in user's record, menus and permissions, and the
// server's interface description.
import { ok } from '../reply.mjs'

export function defaultMenus() {
  return [
    { id: 1, parentId: null, name: '系统管理', router: '/sys', type: 0, icon: 'icon-system', orderNum: 1, isShow: true },
    { id: 2, parentId: 1, name: '用户列表', router: '/sys/user', type: 1, icon: 'icon-user', orderNum: 1, viewPath: 'modules/base/views/user/index.vue', keepAlive: true, isShow: true },
    { id: 3, parentId: 2, name: '新增', type: 2, perms: 'base:sys:user:add,base:sys:user:page', orderNum: 1 },
    { id: 4, parentId: 1, name: '个人中心', router: '/my/info', type: 1, orderNum: 2, viewPath: 'modules/base/views/info.vue', isShow: false },
  ]
}

/** A page to show in a menu's frame: a click tells the console, then asks the top window to go
 * elsewhere (which the frame's sandbox must refuse). */
const FRAMED_PAGE = `<!DOCTYPE html><html><body><button id="go" style="width:200px;height:80px">go</button><script>
document.getElementById('go').addEventListener('click', () => {
  parent.postMessage('framed:clicked', '*')
  try { top.location.href = 'http://127.0.0.1:9/taken' } catch (e) { parent.postMessage('framed:refused', '*') }
})
</script></body></html>`

export const DEFAULT_PERMS = ['base:sys:user:add', 'base:sys:user:page', 'base:sys:user:delete']

export default {
  state: () => ({
    menus: defaultMenus(),
    // true: the permmenu reply lists the menu records the menu editor changes.
    menusFromRecords: false,
    perms: [...DEFAULT_PERMS],
    person: { id: 1, name: 'demo_zhCN_enUS', nickName: '管理员', username: 'admin', email: 'admin@example.test', headImg: 'x.png', password: 'secret', status: 1 },
  }),

  /** `menus`: the permmenu reply's menu records; `menusFromRecords`: answer with the records of
   * "admin/base/sys/menu" instead; `perms`: its permission strings; `person`: fields merged into
   * the user's record. */
  switch(state, body) {
    if (Array.isArray(body.menus)) state.menus = body.menus
    if (typeof body.menusFromRecords === 'boolean') state.menusFromRecords = body.menusFromRecords
    if (Array.isArray(body.perms)) state.perms = body.perms
    if (body.person && typeof body.person === 'object') Object.assign(state.person, body.person)
  },

  operations: {
    'admin/base/comm/person': ({ state }) => ok(state.person),
    'admin/base/comm/permmenu': ({ state, records }) =>
      ok({ menus: state.menusFromRecords ? records['admin/base/sys/menu'] : state.menus, perms: state.perms }),
    'admin/base/comm/personUpdate': ({ state, body }) => {
      Object.assign(state.person, body)
      return ok(null)
    },
    'admin/base/open/eps': () => ok({}),
    '/framed/navigate-top': { open: true, handle: () => FRAMED_PAGE },
  },
}
