// The monitoring family: report records of every kind (long stacks, parameters, values outside
// the console's option lists, markup and script in text fields) and operation records, and the
// two clear operations.
import { fail, ok } from '../reply.mjs'

/** Text that would run if a page drew it as markup: each run counts up `window.__pwned`. */
export const MARKUP = '<img src=x onerror="window.__pwned=(window.__pwned||0)+1">'
export const SCRIPT = '<script>window.__pwned=(window.__pwned||0)+1</script>'

export const REPORT_COUNT = 45
export const OPERATION_COUNT = 25

const pick = (list, i) => list[i % list.length]
const two = (n) => String(n).padStart(2, '0')
/** Day d of January 2026 (1..28), at h o'clock. */
const day = (d, h = 8) => `2026-01-${two(d)} ${two(h)}:00:00`

function stack(i) {
  const frames = Array.from({ length: 40 }, (_, k) => `    at handler${k} (https://shop.example.test/assets/index-${i}.js:${k + 10}:${k * 3 + 1})`)
  return [`TypeError: Cannot read properties of undefined (reading 'x${i}')`, ...frames].join('\n')
}

/** Report record i (1-based); the newest has the highest id. */
function report(i) {
  const logType = pick(['behavior', 'performance', 'error', 'api'], i)
  const markup = i % 9 === 0
  return {
    id: i,
    platformType: pick(['app', 'h5', 'web', 'miniapp'], i),
    projectType: pick(['site', 'shop', 'admin'], i),
    env: pick(['prod', 'production', 'development', 'staging', 'qa,eu'], i),
    userId: markup ? MARKUP : `uid-${i}`,
    deviceId: `5f0c${two(i)}aa-1d2e-4c3b-9a8f-${String(i).padStart(12, '0')}`,
    os: pick(['Windows', 'iOS', 'Android', null], i),
    osVersion: i % 4 === 0 ? null : pick(['10', '17.2', '14'], i),
    deviceModel: pick(['iPhone 15', 'Pixel 8', 'PC'], i),
    browser: pick(['Chrome', 'Safari', null], i),
    browserVersion: i % 5 === 0 ? null : '120.0',
    appVersion: '1.0.' + (i % 3),
    sdkVersion: '1.0.0',
    logType,
    logLevel: pick(['info', 'warn', 'error', 'fatal'], i),
    action: markup ? SCRIPT : pick(['click_button', 'page_view', 'request', 'route_change'], i),
    actionName: markup ? MARKUP : pick(['点击按钮', '页面浏览', '接口请求', '路由切换'], i),
    pageUrl: `https://shop.example.test/pages/item/${i}?from=list&ref=${'r'.repeat(40)}`,
    referrer: markup ? `javascript:alert(${i})` : `https://shop.example.test/pages/list?page=${i}`,
    duration: (i * 37) % 1000,
    errorMessage: logType === 'error' ? (markup ? SCRIPT : `TypeError: x${i} is undefined`) : null,
    errorStack: logType === 'error' ? stack(i) : null,
    networkType: pick(['wifi', '5g', '4g', 'offline'], i),
    ip: i % 7 === 0 ? null : `10.0.${i % 4}.${i}`,
    region: markup ? MARKUP : pick(['上海', '北京', '广州'], i),
    params: { index: i, tags: ['a', 'b'], nested: { html: MARKUP, list: Array.from({ length: 12 }, (_, k) => `item-${k}`) } },
    clientTime: day(Math.ceil(i / 2), 7),
    createTime: day(Math.ceil(i / 2)),
    updateTime: day(Math.ceil(i / 2)),
  }
}

function operation(i) {
  const markup = i % 6 === 0
  return {
    id: i,
    platformType: pick(['app', 'h5', 'web'], i),
    userId: `uid-${i % 5}`,
    actionName: markup ? MARKUP : pick(['登录', '下单', '分享'], i),
    action: markup ? SCRIPT : pick(['login', 'order', 'share'], i),
    params: markup ? { html: MARKUP } : { index: i, from: 'home' },
    createTime: day(Math.ceil(i / 2), 9),
    updateTime: day(Math.ceil(i / 2), 10),
  }
}

export const reportRecords = (n = REPORT_COUNT) => Array.from({ length: n }, (_, k) => report(k + 1))
export const operationRecords = (n = OPERATION_COUNT) => Array.from({ length: n }, (_, k) => operation(k + 1))

const REPORT = 'admin/monitor/report'
const OPERATIONS = 'admin/monitor/list'

function removeWhere(list, test) {
  for (let i = list.length - 1; i >= 0; i--) if (test(list[i])) list.splice(i, 1)
}

export default {
  seed(records) {
    records[REPORT] = reportRecords()
    records[OPERATIONS] = operationRecords()
  },

  operations: {
    // {before: "YYYY-MM-DD"} removes the records created before that day; without it, all.
    [`${REPORT}/clear`]: ({ body, records }) => {
      const before = body?.before
      if (before !== undefined && !(typeof before === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(before))) return fail('日期格式不正确')
      removeWhere((records[REPORT] ??= []), (r) => before === undefined || String(r.createTime) < before)
      return ok(null)
    },
    [`${OPERATIONS}/clear`]: ({ records }) => {
      ;(records[OPERATIONS] ??= []).length = 0
      return ok(null)
    },
  },
}
