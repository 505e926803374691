// An administration server for tests: in memory, on 127.0.0.1 only. It answers the console's
// sign-in, token, person and menu operations and the generic CRUD operations of every family,
// keeps a journal of the requests, and can be told to fail or to be slow.
//
//   node tests/fixture-server/server.mjs [--port N]   prints "fixture-server listening <url>"
//
// Control (no token, never under the base path):
//   GET  /__fixture/journal            the requests so far
//   POST /__fixture/reset              fresh data, journal, switches and tokens
//   POST /__fixture/switch             { fail?: {<path>: <failure>}, latency?: {<path>: ms},
//                                        expire?: s, refreshExpire?: s, menus?: [...], perms?: [...] }
//        a failure is { status, body? } (HTTP), { code, message } (envelope) or "not-json"
//   POST /__fixture/token              issue a token pair without signing in ({expire?, refreshExpire?})
//   GET  /__fixture/state              captcha answers, live tokens
import http from 'node:http'
import { randomUUID } from 'node:crypto'
import { FAMILIES, OPEN_OPERATIONS } from './families.mjs'
import { loopbackControls } from './loopback.mjs'

const BASE = '/zorvik/'
const CORS_HEADERS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
  'Access-Control-Allow-Headers': 'Content-Type, Authorization, language, apiKeys',
  'Access-Control-Max-Age': '600',
}

export const USER = { username: 'admin', password: '123456' }

function seedRecords(namespace) {
  const name = namespace.split('/').pop()
  const now = '2026-01-01 00:00:00'
  return [1, 2, 3].map((id) => ({ id, name: `${name}-${id}`, orderNum: id, createTime: now, updateTime: now }))
}

export function defaultMenus() {
  return [
    { id: 1, parentId: null, name: '系统管理', router: '/sys', type: 0, icon: 'icon-system', orderNum: 1, isShow: true },
    { id: 2, parentId: 1, name: '用户列表', router: '/sys/user', type: 1, icon: 'icon-user', orderNum: 1, viewPath: 'modules/base/views/user/index.vue', keepAlive: true, isShow: true },
    { id: 3, parentId: 2, name: '新增', type: 2, perms: 'base:sys:user:add,base:sys:user:page', orderNum: 1 },
    { id: 4, parentId: 1, name: '个人中心', router: '/my/info', type: 1, orderNum: 2, viewPath: 'modules/base/views/info.vue', isShow: false },
  ]
}

export function createFixtureServer() {
  let state
  function reset() {
    state = {
      journal: [],
      fail: {},
      latency: {},
      expire: 7200,
      refreshExpire: 1296000,
      captchas: new Map(),
      tokens: new Map(),
      refreshTokens: new Map(),
      data: Object.fromEntries(Object.keys(FAMILIES).map((ns) => [ns, seedRecords(ns)])),
      menus: defaultMenus(),
      perms: ['base:sys:user:add', 'base:sys:user:page', 'base:sys:user:delete'],
      person: { id: 1, name: 'demo_zhCN_enUS', nickName: '管理员', username: 'admin', email: 'admin@example.test', headImg: 'x.png', password: 'secret', status: 1 },
    }
  }
  reset()

  function issueTokens() {
    const token = 't-' + randomUUID()
    const refreshToken = 'r-' + randomUUID()
    const now = Date.now()
    state.tokens.set(token, now + state.expire * 1000)
    state.refreshTokens.set(refreshToken, now + state.refreshExpire * 1000)
    return { token, expire: state.expire, refreshToken, refreshExpire: state.refreshExpire }
  }

  const ok = (data) => ({ code: 1000, data, message: 'success' })
  const fail = (message, code = 1001) => ({ code, message })

  function crud(ns, op, body, query) {
    const list = state.data[ns]
    switch (op) {
      case 'list':
        return ok(list)
      case 'page': {
        const page = Math.max(1, Number(body.page) || 1)
        const size = Math.max(1, Math.min(100, Number(body.size) || 20))
        let rows = [...list]
        if (body.keyWord) rows = rows.filter((r) => Object.values(r).some((v) => String(v).includes(body.keyWord)))
        // Sort only by a column the records have, never by arbitrary text.
        if (body.order && rows.length && Object.prototype.hasOwnProperty.call(rows[0], body.order)) {
          const dir = body.sort === 'desc' ? -1 : 1
          rows.sort((a, b) => (a[body.order] > b[body.order] ? dir : a[body.order] < b[body.order] ? -dir : 0))
        }
        return ok({ list: rows.slice((page - 1) * size, page * size), pagination: { page, size, total: rows.length } })
      }
      case 'info': {
        const rec = list.find((r) => String(r.id) === String(query.id))
        return rec ? ok(rec) : fail('数据不存在')
      }
      case 'add': {
        const id = list.reduce((m, r) => Math.max(m, r.id), 0) + 1
        list.push({ ...body, id })
        return ok({ id })
      }
      case 'update': {
        const rec = list.find((r) => r.id === body.id)
        if (!rec) return fail('数据不存在')
        Object.assign(rec, body)
        return ok(null)
      }
      case 'delete': {
        const ids = Array.isArray(body.ids) ? body.ids : []
        state.data[ns] = list.filter((r) => !ids.includes(r.id))
        return ok(null)
      }
    }
    return null
  }

  function captchaSvg(text) {
    return `<svg xmlns="http://www.w3.org/2000/svg" width="150" height="45"><rect width="150" height="45" fill="#2c3142"/><text x="40" y="30" fill="#fff" font-size="24">${text}</text></svg>`
  }

  /** The answer of one operation: [status, body]. */
  function operate(op, req, body, query) {
    const auth = req.headers['authorization']
    const tokenOk = typeof auth === 'string' && (state.tokens.get(auth) ?? 0) > Date.now()
    if (!OPEN_OPERATIONS.has(op) && !tokenOk) return [401, fail('登录失效~', 1001)]

    switch (op) {
      case 'admin/base/open/captcha': {
        const captchaId = randomUUID()
        const text = String(1000 + Math.floor(Math.random() * 9000))
        state.captchas.set(captchaId, text)
        return [200, ok({ captchaId, data: 'data:image/svg+xml;base64,' + Buffer.from(captchaSvg(text)).toString('base64') })]
      }
      case 'admin/base/open/login': {
        const answer = state.captchas.get(body.captchaId)
        state.captchas.delete(body.captchaId)
        if (!answer || answer !== String(body.verifyCode)) return [200, fail('验证码不正确')]
        if (body.username !== USER.username || body.password !== USER.password) return [200, fail('账户或密码不正确~')]
        return [200, ok(issueTokens())]
      }
      case 'admin/base/open/refreshToken': {
        const deadline = state.refreshTokens.get(query.refreshToken)
        if (!deadline || deadline <= Date.now()) return [200, fail('登录失效~', 1001)]
        state.refreshTokens.delete(query.refreshToken)
        return [200, ok(issueTokens())]
      }
      case 'admin/base/open/eps':
        return [200, ok({})]
      case 'admin/base/comm/person':
        return [200, ok(state.person)]
      case 'admin/base/comm/permmenu':
        return [200, ok({ menus: state.menus, perms: state.perms })]
      case 'admin/base/comm/logout':
        state.tokens.delete(auth)
        return [200, ok(null)]
      case 'admin/base/comm/personUpdate':
        Object.assign(state.person, body)
        return [200, ok(null)]
      case 'admin/dict/info/data':
        return [200, ok({})]
      case 'admin/dict/info/types':
        return [200, ok([])]
    }
    const cut = op.lastIndexOf('/')
    const ns = op.slice(0, cut)
    const name = op.slice(cut + 1)
    if (FAMILIES[ns]?.includes(name)) return [200, crud(ns, name, body, query)]
    return [404, { code: 1001, message: `no operation ${op}` }]
  }

  function send(res, status, body, headers = {}) {
    const text = typeof body === 'string' ? body : JSON.stringify(body)
    res.writeHead(status, {
      ...CORS_HEADERS,
      'Content-Type': typeof body === 'string' ? 'text/html; charset=utf-8' : 'application/json; charset=utf-8',
      ...headers,
    })
    res.end(text)
  }

  function control(path, body, res) {
    switch (path) {
      case '/__fixture/journal':
        return send(res, 200, state.journal)
      case '/__fixture/reset':
        reset()
        return send(res, 200, { ok: true })
      case '/__fixture/switch':
        if (body.fail) Object.assign(state.fail, body.fail)
        if (body.latency) Object.assign(state.latency, body.latency)
        if (typeof body.expire === 'number') state.expire = body.expire
        if (typeof body.refreshExpire === 'number') state.refreshExpire = body.refreshExpire
        if (Array.isArray(body.menus)) state.menus = body.menus
        if (Array.isArray(body.perms)) state.perms = body.perms
        return send(res, 200, { ok: true })
      case '/__fixture/token': {
        const saved = [state.expire, state.refreshExpire]
        if (typeof body.expire === 'number') state.expire = body.expire
        if (typeof body.refreshExpire === 'number') state.refreshExpire = body.refreshExpire
        const pair = issueTokens()
        ;[state.expire, state.refreshExpire] = saved
        return send(res, 200, pair)
      }
      case '/__fixture/state':
        return send(res, 200, { captchas: Object.fromEntries(state.captchas), tokens: [...state.tokens.keys()] })
    }
    return send(res, 404, { message: 'unknown control' })
  }

  const server = http.createServer((req, res) => {
    const chunks = []
    req.on('data', (c) => chunks.push(c))
    req.on('end', () => {
      const url = new URL(req.url, 'http://127.0.0.1')
      const path = url.pathname
      const query = Object.fromEntries(url.searchParams)
      if (req.method === 'OPTIONS') return send(res, 204, '')
      let body = {}
      const raw = Buffer.concat(chunks).toString('utf8')
      if (raw) {
        try {
          body = JSON.parse(raw)
        } catch {
          body = { _raw: raw }
        }
      }
      if (path.startsWith('/__fixture/')) return control(path, body, res)

      const entry = {
        time: Date.now(),
        method: req.method,
        path,
        query,
        body,
        authorization: req.headers['authorization'] ?? null,
        language: req.headers['language'] ?? null,
        origin: req.headers['origin'] ?? null,
      }
      state.journal.push(entry)

      const op = path.startsWith(BASE) ? path.slice(BASE.length) : null
      const key = op ?? path
      const respond = () => {
        entry.answered = Date.now()
        const failure = state.fail[key]
        if (failure === 'not-json') return send(res, 200, '<!DOCTYPE html><html><body>not json</body></html>')
        if (failure && typeof failure === 'object' && failure.status) return send(res, failure.status, failure.body ?? { message: `fixture ${failure.status}` })
        if (failure && typeof failure === 'object' && failure.code) return send(res, 200, { code: failure.code, message: failure.message ?? 'fixture failure' })
        if (!op) return send(res, 404, { message: 'not found' })
        const [status, reply] = operate(op, req, body, query)
        send(res, status, reply)
      }
      const delay = state.latency[key]
      if (delay) setTimeout(respond, delay)
      else respond()
    })
  })

  return {
    server,
    get state() {
      return state
    },
    issueTokens,
    reset,
    ...loopbackControls(server),
  }
}

const isMain = process.argv[1] && import.meta.url === new URL(`file://${process.argv[1]}`).href
if (isMain) {
  const i = process.argv.indexOf('--port')
  const port = i > 0 ? Number(process.argv[i + 1]) : 0
  const fixture = createFixtureServer()
  fixture.listen(port).then((url) => console.log(`fixture-server listening ${url}`))
  const stop = () => fixture.close().then(() => process.exit(0))
  process.on('SIGTERM', stop)
  process.on('SIGINT', stop)
}
