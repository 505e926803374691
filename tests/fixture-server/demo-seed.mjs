// The demo data set: what `make demo` and the screenshot tour show, and what their test checks. On
// top of what every family seeds, it gives the server a full menu tree that names every page of
// the console by the view path servers store, every permission of the catalogue, an operator whose
// projects are not narrowed down, and plain records where the test seeds carry markup or secrets
// on purpose. Apply it with `applyDemoSeed(url)`, or pass `demoSeed(url)` to the fixture's
// switches and records.
import { catalogue } from './catalogue.mjs'
import { GOODS_NS } from './families/demo.mjs'
import { MENU_NS } from './families/menu.mjs'
import { messageRecords } from './families/message.mjs'
import { operationRecords, reportRecords } from './families/monitor.mjs'
import { RECYCLE_NS, seedRecycle } from './families/recycle.mjs'

const T = '2026-01-01 00:00:00'

const menu = (id, parentId, name, type, orderNum, more = {}) => ({
  id, parentId, name, type, orderNum, router: null, perms: null, icon: null, viewPath: null, keepAlive: true, isShow: true,
  createTime: T, updateTime: T, ...more,
})
const dir = (id, parentId, name, orderNum, router, icon) => menu(id, parentId, name, 0, orderNum, { router, icon })
const page = (id, parentId, name, orderNum, router, viewPath, icon, more = {}) =>
  menu(id, parentId, name, 1, orderNum, { router, viewPath, icon, ...more })
const perm = (id, parentId, name, orderNum, perms) => menu(id, parentId, name, 2, orderNum, { perms, keepAlive: false })

/** The permission strings of a service's operations ("admin/base/sys/user" → "base:sys:user:add", ...). */
const permsOf = (namespace, ops) => ops.map((op) => namespace.replace(/^admin\//, '').split('/').join(':') + ':' + op).join(',')

/**
 * The menu tree: directories, one menu per page (the first is the home page), permission entries
 * under the system pages. Views named by the paths servers store; the route-parameter pages are
 * hidden entries that the pages open with a parameter; the last one frames the server's own page
 * about itself (`url` is the server's root).
 */
export function demoMenus(url) {
  return [
    page(1, null, '工作台', 1, '/dashboard', 'modules/demo/views/home/index.vue', 'icon-workbench'),

    dir(10, null, '系统管理', 2, '/sys', 'icon-set'),
    dir(11, 10, '权限管理', 1, '/sys/perm', 'icon-auth'),
    page(12, 11, '菜单列表', 1, '/sys/menu', 'modules/base/views/menu/index.vue', 'icon-list'),
    perm(120, 12, '菜单权限', 1, permsOf(MENU_NS, ['add', 'delete', 'update', 'info', 'list', 'page', 'export'])),
    page(13, 11, '角色列表', 2, '/sys/role', 'modules/base/views/role.vue', 'icon-auth'),
    perm(130, 13, '角色权限', 1, permsOf('admin/base/sys/role', ['add', 'delete', 'update', 'info', 'list', 'page'])),
    page(14, 11, '用户列表', 3, '/sys/user', 'modules/base/views/user/index.vue', 'icon-user'),
    perm(140, 14, '用户权限', 1, permsOf('admin/base/sys/user', ['add', 'delete', 'update', 'info', 'page', 'move'])),
    page(15, 10, '参数配置', 2, '/sys/param', 'modules/base/views/param.vue', 'icon-params'),
    page(16, 10, '字典管理', 3, '/dict/list', 'modules/dict/views/list.vue', 'icon-dict'),
    page(17, 10, '请求日志', 4, '/sys/log', 'modules/base/views/log.vue', 'icon-log'),
    page(18, 10, '任务管理', 5, '/task/list', 'modules/task/views/list.vue', 'icon-task'),
    page(19, 10, '数据回收站', 6, '/sys/recycle', 'modules/recycle/views/data.vue', 'icon-delete'),
    page(20, 10, '文件空间', 7, '/space/list', 'modules/space/views/list.vue', 'icon-pic'),
    page(21, 10, '个人中心', 8, '/my/info', 'modules/base/views/info.vue', 'icon-info', { isShow: false }),

    dir(30, null, '项目管理', 3, '/project', 'icon-app'),
    page(31, 30, '项目列表', 1, '/project/info', 'modules/project/views/info.vue', 'icon-app'),
    page(32, 30, '项目文案', 2, '/project/text/:id', 'modules/project/views/text.vue', 'icon-news', { isShow: false }),
    page(33, 30, 'JSON 文档', 3, '/project/json', 'modules/project/views/json.vue', 'icon-data'),
    page(34, 30, 'JSON 详情', 4, '/project/json/:id', 'modules/project/views/jsonDetail.vue', 'icon-data', { isShow: false }),
    page(35, 30, 'JSON 类型', 5, '/project/jsonType', 'modules/project/views/jsonType.vue', 'icon-tag'),
    page(36, 30, '项目域名', 6, '/project/map', 'modules/project/views/map.vue', 'icon-map'),

    dir(40, null, '监控中心', 4, '/monitor', 'icon-monitor'),
    page(41, 40, '前端监控', 1, '/monitor/report', 'modules/monitor/views/report.vue', 'icon-activity'),
    page(42, 40, '操作记录', 2, '/monitor/list', 'modules/monitor/views/list.vue', 'icon-track'),

    dir(50, null, '消息中心', 5, '/message', 'icon-message'),
    page(51, 50, '消息列表', 1, '/message/info', 'modules/message/views/info.vue', 'icon-message'),
    // The notification list "/msg/list" is a page of its own outside the main layout, reached by
    // its address only: no menu links it.

    dir(60, null, '会员管理', 6, '/member', 'icon-user'),
    page(61, 60, '会员列表', 1, '/user/list', 'modules/user/views/list.vue', 'icon-user'),

    dir(70, null, '工具与示例', 7, '/tools', 'icon-tool'),
    page(71, 70, 'UUID 生成', 1, '/tools/uuid', 'modules/tools/views/uuid.vue', 'icon-command'),
    page(72, 70, 'CRUD 示例', 2, '/demo/crud', 'modules/demo/views/crud/index.vue', 'icon-component'),
    page(73, 70, 'CRUD 测试', 3, '/demo/test/crud', 'modules/demo/views/test/crud.vue', 'icon-design'),
    page(75, 70, '路由参数', 5, '/demo/test/route/:id/:name?', 'modules/demo/views/test/route.vue', 'icon-command', { isShow: false }),
    page(76, 70, '关于演示服务器', 6, '/about', `${url}/about`, 'icon-question', { keepAlive: false }),
  ]
}

/** Every permission the catalogue knows: the demo operator may do everything. */
export function demoPerms() {
  const out = []
  for (const s of catalogue.services) {
    for (const op of s.operations.keys()) out.push(permsOf(s.namespace, [op]))
  }
  return out
}

const T2 = (day, hour) => `2026-03-${String(day).padStart(2, '0')} ${String(hour).padStart(2, '0')}:00:00`

function roles() {
  return [
    [1, '超级管理员', 'admin', '拥有全部权限', [1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30, 31, 33, 35, 36, 40, 41, 42, 50, 51, 52]],
    [2, '开发', 'dev', '项目与文案', [1, 30, 31, 32, 33, 34, 35, 36]],
    [3, '运营', 'ops', '监控与消息', [1, 40, 41, 42, 50, 51, 52]],
  ].map(([id, name, label, remark, menuIdList]) => ({
    id, userId: '1', name, label, remark, relevance: false, menuIdList, departmentIdList: [], createTime: T, updateTime: T,
  }))
}

function goods() {
  return [
    ['机械键盘', 399, '87 键，热插拔轴体', 1, 1, 120],
    ['无线鼠标', 129, '静音按键，双模连接', 1, 1, 480],
    ['显示器支架', 259, '单臂，承重 9 kg', 2, 0, 35],
    ['降噪耳机', 899, '主动降噪，续航 30 小时', 2, 1, 64],
    ['扩展坞', 329, '十合一，支持 4K 输出', 1, 0, 0],
  ].map(([title, price, description, type, status, stock], k) => ({
    id: k + 1, title, price, description, mainImage: null, type, status, exampleImages: null, stock,
    createTime: T2(1 + k, 9), updateTime: T2(1 + k, 9),
  }))
}

/** Request-log entries of a working day, newest first. */
function requestLog() {
  const actions = [
    ['/admin/base/sys/user/page', { page: 1, size: 20 }],
    ['/admin/project/text/textPage', { identifier: 'site', page: 1 }],
    ['/admin/base/sys/menu/list', {}],
    ['/admin/project/info/publish', { identifier: 'site' }],
    ['/admin/base/sys/role/update', { id: 2, name: '开发' }],
    ['/admin/monitor/report/page', { page: 1, logType: 'error' }],
  ]
  const names = ['admin', 'zhangsan', 'lisi']
  return Array.from({ length: 24 }, (_, k) => {
    const [action, params] = actions[k % actions.length]
    return {
      id: k + 1, userId: 1 + (k % 3), name: names[k % 3], action, ip: `192.168.1.${10 + (k % 5)}`, params,
      createTime: T2(10, 23 - k), updateTime: T2(10, 23 - k),
    }
  })
}

const hasMarkup = (record) => /[<>]|javascript:/i.test(JSON.stringify(record))

/** The monitoring reports without the markup the tests plant in them. */
function reports() {
  return reportRecords()
    .filter((r) => !hasMarkup({ ...r, params: null }))
    .map((r) => ({ ...r, params: { index: r.params.index, tags: r.params.tags } }))
}

/** What to switch and which records to set: `{switches, records}`. */
export function demoSeed(url) {
  return {
    switches: {
      menusFromRecords: true,
      perms: demoPerms(),
      // A name without "_" or "-": the operator's projects are not narrowed to one.
      person: { name: '超级管理员', nickName: '管理员', username: 'admin', email: 'admin@zorvik.example' },
    },
    records: {
      [MENU_NS]: demoMenus(url),
      'admin/base/sys/role': roles(),
      [GOODS_NS]: goods(),
      'admin/base/sys/log': requestLog(),
      'admin/message/info': messageRecords().filter((m) => !hasMarkup(m)),
      'admin/monitor/list': operationRecords().filter((m) => !hasMarkup(m)),
      'admin/monitor/report': reports(),
      [RECYCLE_NS]: seedRecycle().filter((r) => !hasMarkup(r)),
    },
  }
}

/** Seeds the fixture server at `url` (its root) with the demo data through its test controls. */
export async function applyDemoSeed(url) {
  const { switches, records } = demoSeed(url)
  for (const [path, body] of [['/__fixture/switch', switches], ['/__fixture/records', records]]) {
    const res = await fetch(url + path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) })
    if (!res.ok) throw new Error(`demo seed: ${path} answered ${res.status}`)
  }
}
