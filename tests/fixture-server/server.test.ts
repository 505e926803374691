// @vitest-environment node
// The fixture administration server the end-to-end tests talk to.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { createFixtureServer, families, USER } from './server.mjs'
import { catalogue } from './catalogue.mjs'

const fx = createFixtureServer()
let root = ''

async function call(path: string, opts: { body?: any; token?: string; method?: string } = {}) {
  const res = await fetch(root + path, {
    method: opts.method ?? (opts.body === undefined ? 'GET' : 'POST'),
    headers: { 'Content-Type': 'application/json', language: 'en', ...(opts.token ? { Authorization: opts.token } : {}) },
    body: opts.body === undefined ? undefined : JSON.stringify(opts.body),
  })
  const text = await res.text()
  let json: any
  try {
    json = JSON.parse(text)
  } catch {
    json = text
  }
  return { status: res.status, json, headers: res.headers }
}

beforeAll(async () => {
  root = await fx.listen()
})
afterAll(() => fx.close())
beforeEach(() => fx.reset())

describe('fixture server', () => {
  it('listens on 127.0.0.1 and answers preflights for the console headers', async () => {
    expect(root).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/)
    const r = await call('/zorvik/admin/base/comm/person', { method: 'OPTIONS' })
    expect(r.status).toBe(204)
    expect(r.headers.get('access-control-allow-headers')).toMatch(/Authorization.*language/)
  })

  it('captcha, login, person, permmenu, refresh, journal', async () => {
    const cap = (await call('/zorvik/admin/base/open/captcha?height=45&width=150')).json.data
    const answer = fx.state.families.auth.captchas.get(cap.captchaId)
    const wrong = await call('/zorvik/admin/base/open/login', { body: { username: USER.username, password: 'x', captchaId: cap.captchaId, verifyCode: answer } })
    expect(wrong.json).toMatchObject({ code: 1001 })
    const cap2 = (await call('/zorvik/admin/base/open/captcha')).json.data
    const ok = await call('/zorvik/admin/base/open/login', { body: { ...USER, captchaId: cap2.captchaId, verifyCode: fx.state.families.auth.captchas.get(cap2.captchaId) } })
    const pair = ok.json.data
    expect(pair).toMatchObject({ expire: 7200, refreshExpire: 1296000 })
    expect((await call('/zorvik/admin/base/comm/person')).status).toBe(401)
    expect((await call('/zorvik/admin/base/comm/person', { token: pair.token })).json.data.name).toBe('demo_zhCN_enUS')
    expect((await call('/zorvik/admin/base/comm/permmenu', { token: pair.token })).json.data.perms).toContain('base:sys:user:add')
    const fresh = (await call('/zorvik/admin/base/open/refreshToken?refreshToken=' + pair.refreshToken)).json.data
    expect(fresh.token).not.toBe(pair.token)
    // A refresh token is good for one refresh.
    expect((await call('/zorvik/admin/base/open/refreshToken?refreshToken=' + pair.refreshToken)).json.code).toBe(1001)
    const journal = (await call('/__fixture/journal')).json
    expect(journal.map((e: any) => e.language)).toEqual(Array(journal.length).fill('en'))
    expect(journal.find((e: any) => e.path.endsWith('/person') && e.authorization === pair.token)).toBeTruthy()
  })

  it('generic operations of a family, sorting only by known columns', async () => {
    const { token } = fx.issueTokens()
    const ns = '/zorvik/admin/base/sys/role'
    await call(ns + '/add', { token, body: { name: 'zz' } })
    const page = (await call(ns + '/page', { token, body: { page: 1, size: 2, order: 'name', sort: 'desc' } })).json.data
    expect(page.pagination).toEqual({ page: 1, size: 2, total: 4 })
    expect(page.list[0].name).toBe('zz')
    const odd = (await call(ns + '/page', { token, body: { page: 1, size: 10, order: 'no such; drop', sort: 'desc' } })).json.data
    expect(odd.list.map((r: any) => r.id)).toEqual([1, 2, 3, 4])
    await call(ns + '/update', { token, body: { id: 1, name: 'r1' } })
    expect((await call(ns + '/info?id=1', { token })).json.data.name).toBe('r1')
    await call(ns + '/delete', { token, body: { ids: [1, 2] } })
    expect((await call(ns + '/list', { token, body: {} })).json.data).toHaveLength(2)
    expect((await call('/zorvik/admin/base/sys/department/page', { token, body: {} })).status).toBe(404)
  })

  it('failure and latency switches', async () => {
    const { token } = fx.issueTokens()
    await call('/__fixture/switch', {
      body: {
        fail: {
          'admin/base/comm/person': { status: 500 },
          'admin/base/comm/permmenu': 'not-json',
          'admin/dict/info/data': { code: 1002, message: 'nope' },
        },
        latency: { 'admin/base/sys/user/list': 150 },
      },
    })
    expect((await call('/zorvik/admin/base/comm/person', { token })).status).toBe(500)
    expect((await call('/zorvik/admin/base/comm/permmenu', { token })).json).toMatch(/^<!DOCTYPE html>/)
    expect((await call('/zorvik/admin/dict/info/data', { token, body: {} })).json).toEqual({ code: 1002, message: 'nope' })
    const t0 = Date.now()
    await call('/zorvik/admin/base/sys/user/list', { token, body: {} })
    expect(Date.now() - t0).toBeGreaterThanOrEqual(140)
  })
  it('the seed switch makes large trees of departments, menus and items of one dictionary type', async () => {
    const { token } = fx.issueTokens()
    await call('/__fixture/switch', { body: { seed: { 'admin/base/sys/department': 6000, 'admin/base/sys/menu': 200, 'admin/dict/info': 300 } } })
    const depts = (await call('/zorvik/admin/base/sys/department/list', { token, body: {} })).json.data
    expect(depts).toHaveLength(6000)
    expect(depts.filter((d: any) => d.parentId === null)).toHaveLength(10)
    expect(depts[5999]).toMatchObject({ id: 6000, parentId: 599, parentName: '部门 599' })
    const menus = (await call('/zorvik/admin/base/sys/menu/list', { token, body: {} })).json.data
    expect(menus.map((m: any) => m.type).slice(0, 2)).toEqual([0, 1])
    expect(menus.find((m: any) => m.id === 200)).toMatchObject({ type: 2, parentId: 19 })
    const items = (await call('/zorvik/admin/dict/info/list', { token, body: { typeId: 4 } })).json.data
    expect(items).toHaveLength(300)
    // The other dictionaries keep their items.
    expect((await call('/zorvik/admin/dict/info/list', { token, body: { typeId: 2 } })).json.data.length).toBeGreaterThan(0)
  })

  it('the oversize switch answers a page or a list with that many rows, whatever was asked for', async () => {
    const { token } = fx.issueTokens()
    await call('/__fixture/switch', {
      body: { oversize: { 'admin/base/sys/user/page': 1000, 'admin/base/sys/user/list': 500, 'admin/base/comm/person': 10 } },
    })
    const page = (await call('/zorvik/admin/base/sys/user/page', { token, body: { page: 1, size: 20 } })).json.data
    expect(page.list).toHaveLength(1000)
    expect(page.pagination).toMatchObject({ page: 1, size: 20 })
    expect(new Set(page.list.map((r: any) => r.id)).size).toBe(1000)
    const list = (await call('/zorvik/admin/base/sys/user/list', { token, body: {} })).json.data
    expect(list).toHaveLength(500)
    expect(list[499]).toMatchObject({ username: expect.any(String) })
    // A reply without rows stays as it is.
    expect((await call('/zorvik/admin/base/comm/person', { token })).json.data.name).toBe('demo_zhCN_enUS')
  })

  it('serves without a token exactly the operations the catalogue marks token-free', async () => {
    const open = catalogue.services.flatMap((s: any) => [...s.operations].filter(([, op]) => op.ignoreToken).map(([name]) => `${s.namespace}/${name}`))
    expect(open).toEqual(expect.arrayContaining(['admin/base/sys/menu/import', 'admin/monitor/report/upload', 'admin/plugin/info/install']))
    for (const s of catalogue.services) {
      for (const [name, op] of s.operations) {
        const r = await call(`/zorvik/${s.namespace}/${name}`, { body: {} })
        expect(r.status === 401, `${s.namespace}/${name}`).toBe(!op.ignoreToken)
      }
    }
  })

  it('seeds every service with records made from its columns', async () => {
    const { token } = fx.issueTokens()
    const roles = (await call('/zorvik/admin/base/sys/role/list', { token, body: {} })).json.data
    expect(roles).toHaveLength(3)
    const role = catalogue.byNamespace.get('admin/base/sys/role')!
    expect(Object.keys(roles[0]).sort()).toEqual(role.columns.map((c: any) => c.propertyName).sort())
    expect(roles[0]).toMatchObject({ id: 1, name: 'name-1', relevance: false, createTime: '2026-01-01 00:00:00' })
    // Labels by value go round the labels; joined page columns are seeded too.
    const goods = (await call('/zorvik/admin/demo/goods/page', { token, body: { page: 1, size: 10 } })).json.data.list
    expect(goods.map((g: any) => g.status)).toEqual([0, 1, 0])
    expect(goods[0].userName).toBe('userName-1')
    expect((await call('/zorvik/admin/base/sys/log/page', { token, body: {} })).json.data.list[0].name).toBe('name-1')
  })

  it('filters by the service\'s exact, substring and keyword search fields', async () => {
    const { token } = fx.issueTokens()
    const page = async (ns: string, body: object) =>
      (await call(`/zorvik/${ns}/page`, { token, body: { page: 1, size: 20, ...body } })).json.data.list.map((r: any) => r.id)
    expect(await page('admin/demo/goods', { status: 1 })).toEqual([2])
    expect(await page('admin/demo/goods', { status: '' })).toEqual([1, 2, 3])
    expect(await page('admin/demo/goods', { title: 'title-3' })).toEqual([3])
    expect(await page('admin/demo/goods', { keyWord: 'description-2' })).toEqual([2])
    // The keyword looks only at the keyword fields where the service names some.
    expect(await page('admin/demo/goods', { keyWord: 'title-1' })).toEqual([])
  })

  it('tests replace and read the records of a service; a reset seeds them again', async () => {
    const { token } = fx.issueTokens()
    await call('/__fixture/records', { body: { 'admin/base/sys/role': [{ id: 9, name: '管理员' }] } })
    expect((await call('/zorvik/admin/base/sys/role/list', { token, body: {} })).json.data).toEqual([{ id: 9, name: '管理员' }])
    await call('/zorvik/admin/base/sys/role/add', { token, body: { name: '访客' } })
    const held = (await call('/__fixture/records?namespace=admin/base/sys/role')).json
    expect(held.map((r: any) => [r.id, r.name])).toEqual([[9, '管理员'], [10, '访客']])
    await call('/__fixture/reset', { body: {} })
    expect((await call('/__fixture/records?namespace=admin/base/sys/role')).json).toHaveLength(3)
  })

  it('menus, permissions and the user record are switches of the base family', async () => {
    const { token } = fx.issueTokens()
    await call('/__fixture/switch', { body: { menus: [{ id: 5, name: 'x', type: 1 }], perms: ['a:b'], person: { nickName: 'N' } } })
    expect((await call('/zorvik/admin/base/comm/permmenu', { token })).json.data).toEqual({ menus: [{ id: 5, name: 'x', type: 1 }], perms: ['a:b'] })
    expect((await call('/zorvik/admin/base/comm/person', { token })).json.data.nickName).toBe('N')
  })

  it('an operation the catalogue lacks is unknown; one without a fixture answer says so', async () => {
    const { token } = fx.issueTokens()
    expect((await call('/zorvik/admin/base/sys/user/nothing', { token, body: {} })).json.message).toBe('no operation admin/base/sys/user/nothing')
    // No page parses menus, so no family answers it.
    const r = await call('/zorvik/admin/base/sys/menu/parse', { token, body: {} })
    expect([r.status, r.json.message]).toEqual([404, expect.stringContaining('add it to a family file')])
  })
  it('a family handler that throws fails its request with 500, and the server goes on', async () => {
    families.handlers.set('/broken', { family: { name: 'test' }, open: true, handle: () => { throw new Error('boom') } })
    try {
      const r = await call('/broken')
      expect([r.status, r.json.message]).toEqual([500, 'fixture handler for /broken failed: boom'])
      expect((await call('/zorvik/admin/base/open/captcha')).status).toBe(200)
    } finally {
      families.handlers.delete('/broken')
    }
  })
})
