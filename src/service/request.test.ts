// The HTTP client: URL building, headers, token refresh and its queue, envelope and statuses.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { AxiosAdapter, InternalAxiosRequestConfig } from 'axios'
import { createClient, type ClientDeps } from '/@/service/request'
import { EntityService, buildUrl, setClient } from '/@/service/entity'
import { storage } from '/@/utils/storage'
import { currentBaseUrl } from '/@/service/system'
import { LIST_ROWS, PAGE_ROWS } from '/@/service/reply-rows'

// The real progress bar finishes on timers that would outlive this file's page.
vi.mock('/@/service/progress', async (importOriginal) => ({
  ...(await importOriginal<typeof import('/@/service/progress')>()),
  progress: { start: () => {}, done: () => {} },
}))

interface Sent {
  url: string
  method: string
  authorization: string | null
  language: string | null
  data: any
  params: any
}

type Reply = { status?: number; data?: any } | ((c: InternalAxiosRequestConfig) => { status?: number; data?: any })

function setup(opts: { token?: string; refresh?: () => Promise<string>; base?: string } = {}) {
  const sent: Sent[] = []
  const replies = new Map<string, Reply>()
  let token = opts.token ?? ''
  const deps: ClientDeps = {
    baseUrl: () => opts.base ?? 'http://127.0.0.1:9000',
    locale: () => 'en',
    ignoreProgress: () => [],
    token: () => token,
    refreshToken: vi.fn(opts.refresh ?? (async () => 'fresh')),
    logout: vi.fn(),
    toLogin: vi.fn(),
    showError: vi.fn(),
    showWarning: vi.fn(),
  }
  const http = createClient(deps)
  const adapter: AxiosAdapter = async (config) => {
    const full = config.baseURL ? config.baseURL.replace(/\/$/, '') + '/' + (config.url ?? '').replace(/^\//, '') : config.url ?? ''
    const url = /^https?:/i.test(config.url ?? '') ? config.url! : full
    sent.push({
      url,
      method: (config.method ?? 'get').toUpperCase(),
      authorization: (config.headers.get('Authorization') as string) ?? null,
      language: (config.headers.get('language') as string) ?? null,
      data: typeof config.data === 'string' ? JSON.parse(config.data) : config.data,
      params: config.params,
    })
    const path = new URL(url, 'http://x').pathname
    const r = replies.get(path)
    const reply = typeof r === 'function' ? r(config) : r ?? { data: { code: 1000, data: { ok: path } } }
    const status = reply.status ?? 200
    const response = { data: reply.data, status, statusText: String(status), headers: {}, config, request: {} }
    if (status >= 200 && status < 300) return response
    const { AxiosError } = await import('axios')
    throw new AxiosError(`Request failed with status code ${status}`, 'ERR_BAD_RESPONSE', config, {}, response as any)
  }
  http.defaults.adapter = adapter
  setClient(http)
  return { sent, replies, deps, http, setToken: (t: string) => (token = t) }
}

function setDeadline(key: string, msFromNow: number) {
  localStorage.setItem(key + '_deadtime', JSON.stringify(Date.now() + msFromNow))
}

beforeEach(() => {
  localStorage.clear()
  vi.useRealTimers()
})
afterEach(() => vi.restoreAllMocks())

describe('URL building', () => {
  it.each([
    ['/page', 'admin/base/sys/user', undefined, '/zorvik/admin/base/sys/user/page'],
    ['/page', 'admin/base/sys/user', false, 'admin/base/sys/user/page'],
    ['/foo', undefined, undefined, '/zorvik/foo'],
    ['https://cdn.example.test/x', 'admin/base/sys/user', undefined, 'https://cdn.example.test/x'],
    ['HTTP://cdn.example.test/x', undefined, undefined, 'HTTP://cdn.example.test/x'],
    // Merely containing "http" does not make an address absolute.
    ['/list?from=http-cache', 'admin/x', undefined, '/zorvik/admin/x/list?from=http-cache'],
  ])('%s in %s (proxy %s) → %s', (url, ns, proxy, expected) => {
    expect(buildUrl(url, ns, proxy as any)).toBe(expected)
  })

  it('resolves against the system in "sys_info" as it is when the request is sent', async () => {
    const { sent, deps } = setup()
    deps.baseUrl = currentBaseUrl
    const svc = new EntityService('admin/base/sys/user')
    await svc.page({ page: 1 })
    storage.set('sys_info', { systemId: 1, label: 'a', value: 'http://127.0.0.1:9001/' })
    await svc.page({ page: 1 })
    expect(sent.map((s) => s.url)).toEqual([
      '/zorvik/admin/base/sys/user/page',
      'http://127.0.0.1:9001/zorvik/admin/base/sys/user/page',
    ])
  })
})

describe('headers and tokens', () => {
  it('without a token: language but no Authorization, never held back', async () => {
    const { sent, deps } = setup()
    await new EntityService('admin/x').list({})
    expect(sent[0]).toMatchObject({ language: 'en', authorization: null, method: 'POST' })
    expect(deps.refreshToken).not.toHaveBeenCalled()
  })

  it('a valid token goes to the chosen server only', async () => {
    const { sent } = setup({ token: 'T' })
    setDeadline('token', 60_000)
    const svc = new EntityService('admin/x')
    await svc.request({ url: '/list' })
    await svc.request({ url: 'http://127.0.0.1:9000/zorvik/other' })
    await svc.request({ url: 'https://elsewhere.example.test/upload' })
    await svc.request({ url: 'http://127.0.0.1:9999/zorvik/other' })
    await svc.request({ url: '/up', headers: { Authorization: null } })
    expect(sent.map((s) => s.authorization)).toEqual(['T', 'T', null, null, null])
  })

  it.each([
    [2000, true],
    [2001, false],
  ])('a token with %i ms left counts as expired: %s', async (ms, expired) => {
    vi.useFakeTimers({ now: 1_000_000, toFake: ['Date'] })
    const { deps } = setup({ token: 'T' })
    setDeadline('token', ms)
    setDeadline('refreshToken', 60_000)
    expect(storage.isExpired('token')).toBe(expired)
    await new EntityService('admin/x').list()
    expect(deps.refreshToken).toHaveBeenCalledTimes(expired ? 1 : 0)
  })

  it('a token without a deadline is refreshed', async () => {
    const { deps, sent } = setup({ token: 'T' })
    setDeadline('refreshToken', 60_000)
    await new EntityService('admin/x').list()
    expect(deps.refreshToken).toHaveBeenCalledTimes(1)
    expect(sent[0].authorization).toBe('fresh')
  })

  it('three requests with an expired token cause one refresh and go out in issue order', async () => {
    let release!: (t: string) => void
    const { deps, sent } = setup({ token: 'old', refresh: () => new Promise((r) => (release = r)) })
    setDeadline('token', 0)
    setDeadline('refreshToken', 60_000)
    const svc = new EntityService('admin/x')
    const all = Promise.all([svc.request({ url: '/a' }), svc.request({ url: '/b' }), svc.request({ url: '/c' })])
    await new Promise((r) => setTimeout(r, 10))
    expect(sent).toHaveLength(0)
    release('new')
    await all
    expect(deps.refreshToken).toHaveBeenCalledTimes(1)
    expect(sent.map((s) => [s.url.split('/').pop(), s.authorization])).toEqual([
      ['a', 'new'],
      ['b', 'new'],
      ['c', 'new'],
    ])
  })

  it('a failed refresh rejects every waiting request and leaves the signing out to the refresh (once)', async () => {
    const { deps, sent } = setup({ token: 'old', refresh: () => Promise.reject({ message: '登录失效~' }) })
    setDeadline('token', 0)
    setDeadline('refreshToken', 60_000)
    const svc = new EntityService('admin/x')
    const results = await Promise.allSettled([svc.request({ url: '/a' }), svc.request({ url: '/b' })])
    expect(results.map((r) => r.status)).toEqual(['rejected', 'rejected'])
    expect((results[0] as PromiseRejectedResult).reason).toEqual({ message: '登录失效~' })
    expect(sent).toHaveLength(0)
    expect(deps.logout).not.toHaveBeenCalled()
  })

  it('the refresh and eps requests are never held back, with the old token', async () => {
    const { deps, sent } = setup({ token: 'old' })
    setDeadline('token', 0)
    setDeadline('refreshToken', 60_000)
    await new EntityService('admin/base/open').request({ url: '/refreshToken', params: { refreshToken: 'r' } })
    await new EntityService('admin/base/open').request({ url: '/eps' })
    expect(deps.refreshToken).not.toHaveBeenCalled()
    expect(sent.map((s) => s.authorization)).toEqual(['old', 'old'])
  })

  it('both tokens expired: message, logout, request still sent', async () => {
    const { deps, sent } = setup({ token: 'old' })
    setDeadline('token', 0)
    setDeadline('refreshToken', 0)
    await new EntityService('admin/x').list()
    expect(deps.showError).toHaveBeenCalledWith('登录状态已失效，请重新登录')
    expect(deps.logout).toHaveBeenCalled()
    expect(sent).toHaveLength(1)
  })
})

describe('replies', () => {
  it.each([
    ['code 1000 yields data', { data: { code: 1000, data: [1, 2], message: 'ok' } }, { ok: [1, 2] }],
    ['code 0 yields the body', { data: { code: 0, x: 1 } }, { ok: { code: 0, x: 1 } }],
    ['no code yields the body', { data: { list: [] } }, { ok: { list: [] } }],
    ['another code fails with code and message', { data: { code: 1001, message: '没有权限' } }, { err: { code: 1001, message: '没有权限' } }],
    ['a page that is not JSON fails clearly', { data: '<!DOCTYPE html><html></html>' }, { err: { message: '服务器返回的数据无效' } }],
    ['404 fails with the server message', { status: 404, data: { message: '不存在' } }, { err: { message: '不存在' } }],
    ['404 without a body fails with the client text', { status: 404, data: '' }, { err: { message: 'Request failed with status code 404' } }],
  ])('%s', async (_, reply, expected) => {
    const { replies } = setup()
    replies.set('/zorvik/admin/x/list', reply)
    const out = await new EntityService('admin/x').list().then(
      (ok) => ({ ok }),
      (err) => ({ err }),
    )
    expect(out).toEqual(expected)
  })

  it('a reply without a body yields the raw response', async () => {
    const { replies } = setup()
    replies.set('/zorvik/admin/x/list', { status: 204, data: '' })
    const res = await new EntityService('admin/x').list<{ status: number }>()
    expect(res.status).toBe(204)
  })

  it.each([
    [401, 'logout'],
    [403, 'toLogin'],
    [500, 'toLogin'],
    [502, 'toLogin'],
    [404, null],
  ] as const)('HTTP %i', async (status, effect) => {
    const { replies, deps } = setup()
    vi.spyOn(console, 'error').mockImplementation(() => {})
    replies.set('/zorvik/admin/x/list', { status, data: { message: 'm' } })
    await expect(new EntityService('admin/x').list()).rejects.toEqual({ message: 'm' })
    expect(deps.logout).toHaveBeenCalledTimes(effect === 'logout' ? 1 : 0)
    expect(deps.toLogin).toHaveBeenCalledTimes(effect === 'toLogin' ? 1 : 0)
  })

  it('a time-out fails with the client text', async () => {
    const { http } = setup()
    http.defaults.adapter = async (config) => {
      const { AxiosError } = await import('axios')
      throw new AxiosError(`timeout of ${config.timeout}ms exceeded`, 'ECONNABORTED', config)
    }
    await expect(new EntityService('admin/x').list()).rejects.toEqual({ message: 'timeout of 30000ms exceeded' })
  })
})

describe('reply size', () => {
  const rows = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1 }))
  const bytes = (value: unknown) => new TextEncoder().encode(JSON.stringify(value)).buffer

  it.each([
    ['as parsed data', (v: unknown) => v],
    ['as bytes read by the client', bytes],
  ])('a page far larger than the page bound comes back cut to it, with a log line and a message (%s)', async (_how, as) => {
    const { replies, deps } = setup()
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    // Padded so that the bytes are large enough to be read off the page's thread where it can.
    const big = rows(5000).map((r) => ({ ...r, text: 'x'.repeat(60) }))
    replies.set('/zorvik/admin/x/page', { data: as({ code: 1000, data: { list: big, pagination: { page: 1, size: 20, total: 5000 }, sum: 7 } }) })
    const out = await new EntityService('admin/x').page<any>({ page: 1, size: 20 })
    expect(out.list).toEqual(big.slice(0, PAGE_ROWS))
    expect(out.pagination).toEqual({ page: 1, size: 20, total: 5000 })
    expect(out.sum).toBe(7)
    expect(warn).toHaveBeenCalledWith(expect.stringMatching(new RegExp(`admin/x/page.*5000 rows where at most ${PAGE_ROWS} are drawn`)))
    expect(deps.showWarning).toHaveBeenCalledWith(`返回的数据过多（5000 条），页面只显示前 ${PAGE_ROWS} 条`)
  })

  it('a page holding more rows than its size but within the bound (articles beside projects) comes back whole, silently', async () => {
    const { replies, deps } = setup()
    replies.set('/zorvik/admin/x/page', { data: bytes({ code: 1000, data: { list: rows(40), pagination: { page: 1, size: 20, total: 20 } } }) })
    expect((await new EntityService('admin/x').page<any>({ page: 1, size: 20 })).list).toHaveLength(40)
    expect(deps.showWarning).not.toHaveBeenCalled()
  })

  it('a list beyond what a page can draw is refused with a clear message; the caller may allow more', async () => {
    const { replies } = setup()
    replies.set('/zorvik/admin/x/list', { data: bytes({ code: 1000, data: rows(LIST_ROWS + 1) }) })
    const svc = new EntityService('admin/x')
    await expect(svc.list({ page: 1, size: 20 })).rejects.toEqual({ message: `返回的数据过多（${LIST_ROWS + 1} 条），超出页面可显示的 ${LIST_ROWS} 条` })
    expect(await svc.list({}, { rows: LIST_ROWS + 1 })).toHaveLength(LIST_ROWS + 1)
    replies.set('/zorvik/admin/x/list', { data: bytes({ code: 1000, data: rows(LIST_ROWS) }) })
    expect(await svc.list({})).toHaveLength(LIST_ROWS)
  })

  it('a call of the service tree passes its row bound; an export takes its own limit', async () => {
    const { replies } = setup()
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    replies.set('/zorvik/admin/base/sys/user/page', { data: { code: 1000, data: { list: rows(300), pagination: {} } } })
    const { service } = await import('/@/service')
    expect((await service.base.sys.user.page({ page: 1, size: 20 }, { rows: 250 })).list).toHaveLength(250)
    expect((await service.base.sys.user.page({ page: 1, size: 20, isExport: true, maxExportLimit: 100 } as any)).list).toHaveLength(100)
    expect((await service.base.sys.user.page({ page: 1, size: 20 }, { rows: false })).list).toHaveLength(300)
  })

  it.each([
    ['bytes that are not JSON', new TextEncoder().encode('<!DOCTYPE html>').buffer, { err: { message: '服务器返回的数据无效' } }],
    ['an envelope failure read from bytes', bytes({ code: 1001, message: '没有权限' }), { err: { code: 1001, message: '没有权限' } }],
    ['JSON null', bytes(null), { ok: null }],
  ])('%s', async (_name, data, expected) => {
    const { replies } = setup()
    replies.set('/zorvik/admin/x/list', { data })
    const out = await new EntityService('admin/x').list().then((ok) => ({ ok }), (err) => ({ err }))
    expect(out).toEqual(expected)
  })

  it('a failed reply read as bytes still gives its message; a large one gives the client text', async () => {
    const { replies } = setup()
    replies.set('/zorvik/admin/x/list', { status: 404, data: bytes({ message: '不存在' }) })
    await expect(new EntityService('admin/x').list()).rejects.toEqual({ message: '不存在' })
    replies.set('/zorvik/admin/x/list', { status: 404, data: bytes({ message: 'x'.repeat(70_000) }) })
    await expect(new EntityService('admin/x').list()).rejects.toEqual({ message: 'Request failed with status code 404' })
  })
})

describe('progress bar', () => {
  it('starts unless a pattern matches or the request opts out', async () => {
    const { progress, matchesIgnore } = await import('/@/service/progress')
    expect(matchesIgnore('/zorvik/admin/base/comm/person', ['/base/comm/person'])).toBe(true)
    expect(matchesIgnore('/zorvik/admin/base/comm/personUpdate', ['/base/comm/person'])).toBe(true)
    expect(matchesIgnore('/zorvik/admin/base/sys/user/page', ['/base/comm/person'])).toBe(false)
    const start = vi.spyOn(progress, 'start')
    const { deps } = setup()
    deps.ignoreProgress = () => ['/dict/info/data']
    const svc = new EntityService('admin/dict/info')
    await svc.request({ url: '/data', method: 'POST' })
    await svc.request({ url: '/list', method: 'POST', NProgress: false })
    expect(start).not.toHaveBeenCalled()
    await svc.list()
    expect(start).toHaveBeenCalledTimes(1)
  })
})
