// An administration server for tests: in memory, on 127.0.0.1 only. It answers every operation of
// the console's catalogue: sign-in and tokens (auth.mjs), the generic CRUD of every service
// (crud.mjs, records seeded from the catalogue's columns) and the special operations of the
// families (families/<family>.mjs). It keeps a journal of the requests and can be told to fail,
// to be slow, or to hold other menus, permissions and records. See README.md.
//
//   node tests/fixture-server/server.mjs [--port N]   prints "fixture-server listening <url>"
import http from 'node:http'
import { readdirSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { catalogue } from './catalogue.mjs'
import auth, { issueTokens, tokenValid } from './auth.mjs'
import { STANDARD_OPERATIONS, crudOperation, seedRecords } from './crud.mjs'
import { JSON_TEXT, fail, oversized, unwrap } from './reply.mjs'
import { loopbackControls } from './loopback.mjs'
import { seedLarge } from './large-seed.mjs'

export { USER } from './auth.mjs'
export { defaultMenus } from './families/base.mjs'

const BASE = '/zorvik/'
const CORS_HEADERS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
  'Access-Control-Allow-Headers': 'Content-Type, Authorization, language, apiKeys',
  'Access-Control-Max-Age': '600',
}

const familiesDir = join(dirname(fileURLToPath(import.meta.url)), 'families')

async function loadFamilies() {
  const files = readdirSync(familiesDir).filter((f) => f.endsWith('.mjs')).sort()
  const list = [{ ...auth, name: 'auth' }]
  for (const f of files) {
    const mod = await import(pathToFileURL(join(familiesDir, f)).href)
    list.push({ ...mod.default, name: f.replace(/\.mjs$/, '') })
  }
  // "<namespace>/<operation>" (or a full path outside the base path) → {family, open, handle}
  const handlers = new Map()
  for (const family of list) {
    for (const [key, entry] of Object.entries(family.operations ?? {})) {
      if (handlers.has(key)) throw new Error(`fixture: ${key} is handled by both ${handlers.get(key).family.name} and ${family.name}`)
      const handle = typeof entry === 'function' ? entry : entry.handle
      handlers.set(key, { family, open: typeof entry === 'object' && entry.open === true, handle })
    }
  }
  return { list, handlers }
}

export const families = await loadFamilies()

export function createFixtureServer() {
  let state
  function reset() {
    const records = Object.fromEntries(catalogue.services.map((s) => [s.namespace, seedRecords(s)]))
    const familyState = Object.fromEntries(families.list.map((f) => [f.name, f.state ? f.state() : {}]))
    for (const f of families.list) f.seed?.(records, familyState[f.name])
    state = { journal: [], fail: {}, latency: {}, oversize: {}, records, families: familyState }
  }
  reset()

  const authState = () => state.families.auth

  /** [status, body] of one request to `key`: an operation below the base path, or a full path. */
  function operate(key, underBase, req, body, query, raw) {
    const token = req.headers['authorization']
    const special = families.handlers.get(key)
    const cut = key.lastIndexOf('/')
    const service = underBase ? catalogue.byNamespace.get(key.slice(0, cut)) : undefined
    const operation = service?.operations.get(key.slice(cut + 1))
    if (!special && !operation) return [404, fail(`no operation ${key}`)]

    const open = operation ? operation.ignoreToken : special.open
    if (!open && !tokenValid(authState(), token)) return [401, fail('登录失效~', 1001)]

    if (special) {
      return unwrap(special.handle({ body, query, token, req, raw, state: state.families[special.family.name], records: state.records }))
    }
    const name = key.slice(cut + 1)
    if (STANDARD_OPERATIONS.has(name)) {
      const records = (state.records[service.namespace] ??= [])
      return [200, crudOperation(name, { service, records, body, query })]
    }
    return [404, fail(`the fixture has no answer for ${key} yet: add it to a family file`)]
  }

  function send(res, status, body, headers = {}) {
    const json = body?.[JSON_TEXT]
    const text = json ?? (typeof body === 'string' ? body : JSON.stringify(body))
    res.writeHead(status, {
      ...CORS_HEADERS,
      'Content-Type': typeof body === 'string' ? 'text/html; charset=utf-8' : 'application/json; charset=utf-8',
      ...headers,
    })
    res.end(text)
  }

  function control(path, body, query, res) {
    switch (path) {
      case '/__fixture/journal':
        return send(res, 200, state.journal)
      case '/__fixture/reset':
        reset()
        return send(res, 200, { ok: true })
      case '/__fixture/switch':
        if (body.fail) Object.assign(state.fail, body.fail)
        if (body.latency) Object.assign(state.latency, body.latency)
        if (body.oversize) Object.assign(state.oversize, body.oversize)
        if (body.seed) seedLarge(state.records, body.seed)
        for (const f of families.list) f.switch?.(state.families[f.name], body)
        return send(res, 200, { ok: true })
      case '/__fixture/records':
        // GET ?namespace=<ns>: the records of a service; POST {<ns>: [records]}: replace them.
        if (query.namespace) return send(res, 200, state.records[query.namespace] ?? [])
        for (const [ns, list] of Object.entries(body)) if (Array.isArray(list)) state.records[ns] = list
        return send(res, 200, { ok: true })
      case '/__fixture/token':
        return send(res, 200, issueTokens(authState(), body))
      case '/__fixture/state':
        return send(res, 200, { captchas: Object.fromEntries(authState().captchas), tokens: [...authState().tokens.keys()] })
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
      const raw = Buffer.concat(chunks)
      // A file upload stays bytes for its handler; the journal notes only its size.
      const binary = /^multipart\/|^application\/octet-stream/i.test(String(req.headers['content-type'] ?? ''))
      if (binary) body = { _bytes: raw.length }
      else if (raw.length > 0) {
        const text = raw.toString('utf8')
        try {
          body = JSON.parse(text)
        } catch {
          body = { _raw: text }
        }
      }
      if (path.startsWith('/__fixture/')) return control(path, body, query, res)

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

      const underBase = path.startsWith(BASE)
      const key = underBase ? path.slice(BASE.length) : path
      const respond = () => {
        entry.answered = Date.now()
        const failure = state.fail[key]
        if (failure === 'not-json') return send(res, 200, '<!DOCTYPE html><html><body>not json</body></html>')
        if (failure && typeof failure === 'object' && failure.status) return send(res, failure.status, failure.body ?? { message: `fixture ${failure.status}` })
        if (failure && typeof failure === 'object' && failure.code) return send(res, 200, { code: failure.code, message: failure.message ?? 'fixture failure' })
        if (!underBase && !families.handlers.has(key)) return send(res, 404, { message: 'not found' })
        let answer
        try {
          answer = operate(key, underBase, req, body, query, raw)
          if (state.oversize[key] && answer[0] === 200) answer = [200, oversized(answer[1], state.oversize[key])]
        } catch (err) {
          // A broken family handler fails its request, never the server (or the test worker).
          answer = [500, fail(`fixture handler for ${key} failed: ${err?.message ?? err}`)]
        }
        send(res, answer[0], answer[1])
      }
      const delay = state.latency[key]
      if (delay) setTimeout(respond, delay)
      else respond()
    })
  })

  // Idle connections stay open longer than a client keeps them (a client reusing one the server
  // has just closed gets a reset): a long reply can hold the process up past the usual 5 s.
  server.keepAliveTimeout = 65000

  return {
    server,
    get state() {
      return state
    },
    issueTokens: (opts) => issueTokens(authState(), opts),
    reset,
    ...loopbackControls(server),
  }
}

const isMain = process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href
if (isMain) {
  const i = process.argv.indexOf('--port')
  const port = i > 0 ? Number(process.argv[i + 1]) : 0
  const fixture = createFixtureServer()
  fixture.listen(port).then((url) => console.log(`fixture-server listening ${url}`))
  const stop = () => fixture.close().then(() => process.exit(0))
  process.on('SIGTERM', stop)
  process.on('SIGINT', stop)
}
