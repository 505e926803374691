// The administration server's CRUD families and the standard operations each offers.
const ALL = ['add', 'delete', 'info', 'list', 'page', 'update']

export const FAMILIES = {
  'admin/base/sys/department': ['add', 'delete', 'list', 'update'],
  'admin/base/sys/log': ['page'],
  'admin/base/sys/menu': ALL,
  'admin/base/sys/param': ['add', 'delete', 'info', 'page', 'update'],
  'admin/base/sys/role': ALL,
  'admin/base/sys/user': ALL,
  'admin/demo/goods': ALL,
  'admin/dict/info': ALL,
  'admin/dict/type': ALL,
  'admin/monitor/list': ALL,
  'admin/monitor/report': ['delete', 'info', 'list', 'page'],
  'admin/plugin/info': ALL,
  'admin/project/article': ALL,
  'admin/project/info': ALL,
  'admin/project/json': ALL,
  'admin/project/jsonType': ALL,
  'admin/project/map': ALL,
  'admin/project/text': ALL,
  'admin/recycle/data': ['info', 'page'],
  'admin/space/info': ALL,
  'admin/space/type': ALL,
  'admin/task/info': ['add', 'delete', 'info', 'page', 'update'],
  'admin/user/address': ALL,
  'admin/user/info': ALL,
}

/** Operations served without a token, "<namespace>/<operation>". */
export const OPEN_OPERATIONS = new Set([
  'admin/base/comm/program',
  'admin/base/open/refreshToken',
  'admin/base/open/captcha',
  'admin/base/open/login',
  'admin/base/open/html',
  'admin/base/open/eps',
  'admin/base/sys/log/page',
  'admin/dict/info/types',
  'admin/monitor/list/add',
  'admin/project/map/list',
  'admin/project/map/page',
])
