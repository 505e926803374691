import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory } from 'vue-router'
import { defineComponent, h } from 'vue'
import { createConsoleRouter, type ConsoleRouter } from './create-router'
import { decideNavigation, isLoginPath } from './guard'
import { shouldReload } from './view-errors'
import { config } from '/@/config'
import { storage } from '/@/utils/storage'
import { service } from '/@/service'
import { ModuleRegistry, type ModuleRecord } from '/@/registry'
import { useUserStore } from '../store/user'
import { useMenuStore } from '../store/menu'
import { useProcessStore } from '../store/process'
import type { MenuRecord } from './types'

// The start-up gate, held shut or opened by each test.
const gate = vi.hoisted(() => ({ ready: Promise.resolve() as Promise<unknown>, close: () => {} }))
vi.mock('/@/utils/loading', () => ({ Loading: { wait: () => gate.ready, close: () => gate.close() } }))

const Stub = (name: string) => defineComponent({ name, render: () => h('div', name) })
const Layout = Stub('layout')
const NotFound = Stub('not-found')
const Frame = Stub('frame')
const UserView = Stub('user-view')
const Missing = Stub('missing')

const menus: MenuRecord[] = [
  { id: 1, name: 'Home', type: 1, orderNum: 0, router: '/dash', viewPath: 'modules/base/views/user/index.vue' },
  { id: 2, name: 'Users', type: 1, orderNum: 1, router: '/sys/user', viewPath: 'modules/base/views/user/index.vue', keepAlive: true },
  { id: 3, name: 'Login log', type: 1, orderNum: 2, router: '/sys/loginLog', viewPath: 'modules/base/views/legacy/user/index.vue' },
  { id: 4, name: 'Docs', type: 1, orderNum: 3, router: '/docs', viewPath: 'https://docs.example.test/a' },
  { id: 5, name: 'Bad frame', type: 1, orderNum: 4, router: '/bad', viewPath: 'httpfoo/bar' },
  { id: 6, name: 'Missing', type: 1, orderNum: 5, router: '/missing', viewPath: 'modules/base/views/nothing.vue' },
  { id: 7, name: 'Full page', type: 1, orderNum: 6, router: '/full', viewPath: 'modules/base/pages/user/index.vue' },
  { id: 8, name: 'Task', type: 1, orderNum: 7, router: '/task/:id', viewPath: 'modules/base/views/user/index.vue' },
]

describe('console router', () => {
  let router: ConsoleRouter
  const tokenFree = config.ignore.token

  async function signIn(expireSeconds = 3600) {
    useUserStore().setToken({ token: 't1', expire: expireSeconds, refreshToken: 'r1', refreshExpire: 7200 })
    await useMenuStore().get()
  }

  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
    gate.ready = Promise.resolve()
    gate.close = vi.fn()
    vi.spyOn(service.base.comm, 'permmenu').mockResolvedValue({ menus, perms: [] })
    config.ignore.token = ['/login', '/401', '/403', '/404', '/500', '/502', '/msg/list']
    const base: ModuleRecord = {
      name: 'base',
      type: 'modules',
      services: [],
      directives: [],
      views: [{ path: '/my/info', meta: { label: '个人中心' }, component: Stub('my-info') }],
      pages: [
        { path: '/login', component: Stub('login') },
        { path: '/404', meta: { process: false }, component: NotFound },
      ],
    }
    ModuleRegistry.installed = [base]
    router = createConsoleRouter({
      history: createMemoryHistory(),
      layout: Layout,
      notFound: NotFound,
      frameView: Frame,
      missingView: Missing,
      views: {
        '/src/modules/base/views/user/index.vue': () => Promise.resolve(UserView),
        '/src/modules/base/pages/user/index.vue': () => Promise.resolve(UserView),
      },
    })
  })
  afterEach(() => {
    vi.restoreAllMocks()
    config.ignore.token = tokenFree
    ModuleRegistry.installed = []
  })

  const at = () => router.currentRoute.value
  const tabs = () => useProcessStore().list.map((t) => t.path)

  it('waits for the start-up gate before deciding', async () => {
    let released!: () => void
    gate.ready = new Promise<void>((r) => (released = r))
    let done = false
    const nav = router.push('/login').then(() => (done = true))
    await new Promise((r) => setTimeout(r, 20))
    expect(done).toBe(false)
    released()
    await nav
    expect(at().path).toBe('/login')
    expect(gate.close).toHaveBeenCalled()
  })

  it.each([
    ['/', '/login'],
    ['/sys/user', '/login'],
    ['/nowhere', '/login'],
    ['/login', '/login'],
    ['/404', '/404'],
  ])('without a token %s ends at %s and the user store is cleared', async (from, to) => {
    storage.set('userInfo', { name: 'x' })
    await router.push(from)
    expect(at().path).toBe(to)
    expect(storage.get('userInfo')).toBeUndefined()
    expect(tabs()).toEqual([])
  })

  it('with a token but no menus, "/" goes to the 404 page without a tab', async () => {
    useUserStore().setToken({ token: 't1', expire: 3600, refreshToken: 'r1', refreshExpire: 7200 })
    await router.push('/')
    expect(at().path).toBe('/404')
    expect(tabs()).toEqual([])
  })

  it('the first menu is home at "/" inside the layout; its own path redirects there', async () => {
    await signIn()
    await router.push('/')
    expect(at().name).toBe('home')
    expect(at().matched.map((m) => m.name)).toEqual(['index', 'home'])
    expect(tabs()).toEqual([])
    await router.push('/sys/user')
    await router.push('/dash')
    expect(at().path).toBe('/')
  })

  it('menu views open inside the layout with a tab; the same path twice keeps one tab', async () => {
    await signIn()
    await router.push('/sys/user?a=1')
    expect(at().matched.map((m) => m.name)).toEqual(['index', 'Users-2'])
    expect(at().meta).toMatchObject({ dynamic: true, keepAlive: true, label: 'Users' })
    await router.push('/my/info')
    await router.push('/sys/user?a=2')
    expect(tabs()).toEqual(['/sys/user', '/my/info'])
    expect(useProcessStore().list[0]).toMatchObject({ fullPath: '/sys/user?a=2', active: true })
  })

  it('routes with parameters pass them as properties', async () => {
    await signIn()
    await router.push('/task/42')
    expect(at().params).toEqual({ id: '42' })
    expect(at().matched[1].props.default).toBe(true)
  })

  it('"/login" with a valid token goes home; with an expired one it opens', async () => {
    await signIn()
    await router.push('/login')
    expect(at().path).toBe('/')
    localStorage.setItem('token_deadtime', JSON.stringify(Date.now() + 1500))
    await router.push('/login')
    expect(at().path).toBe('/login')
  })

  it('a path that merely contains "/login" is an ordinary page; the legacy folder is dropped', async () => {
    await signIn()
    await router.push('/sys/loginLog')
    expect(at().path).toBe('/sys/loginLog')
    expect(at().matched.map((m) => m.name)).toEqual(['index', 'Login log-3'])
  })

  it('frames only http(s) addresses; a missing view file shows the missing view in the layout', async () => {
    await signIn()
    await router.push('/docs')
    expect(at().meta.iframeUrl).toBe('https://docs.example.test/a')
    expect(at().matched[1].components!.default).toBe(Frame)
    for (const path of ['/bad', '/missing']) {
      await router.push(path)
      expect(at().path).toBe(path)
      expect(at().meta.iframeUrl).toBeUndefined()
      expect(at().matched.map((m) => m.components?.default)).toEqual([Layout, Missing])
    }
  })

  it('a menu without a view path redirects to the 404 page', async () => {
    await signIn()
    useMenuStore().routes.push({ id: 99, type: 1, name: 'x', path: '/noview', isShow: true, meta: {}, children: [] })
    await router.push('/noview')
    expect(at().path).toBe('/404')
  })

  it('a view under /pages/ stands outside the layout', async () => {
    await signIn()
    await router.push('/full')
    expect(at().matched.map((m) => m.name)).toEqual(['Full page-7'])
  })

  it('an unknown path with a token shows the catch-all 404 with a tab', async () => {
    await signIn()
    await router.push('/no/such/page')
    expect(at().name).toBe('404')
    expect(useProcessStore().list.map((t) => t.name)).toEqual(['404'])
  })

  it('clear removes every route added at run time', async () => {
    await signIn()
    await router.push('/sys/user')
    await router.push('/full')
    expect(router.hasRoute('Users-2')).toBe(true)
    router.clear()
    expect(router.getRoutes().map((r) => r.name).sort()).toEqual(['404', 'index'])
    expect(router.find('/sys/user').isReg).toBe(false)
  })
})

describe('guard decisions', () => {
  const reg = { route: { path: '/x' }, isReg: true }
  const base = { path: '/x', found: reg, hasToken: true, tokenExpired: false, tokenFree: ['/login'] }
  it.each([
    [{ found: { isReg: false } }, { kind: 'redirect', to: '/404' }],
    [{ found: { isReg: false }, hasToken: false }, { kind: 'redirect', to: '/login' }],
    [{ found: { route: { path: '/x' }, isReg: false } }, { kind: 'append' }],
    [{ found: { route: { path: '/x' }, isReg: false }, appended: true }, { kind: 'redirect', to: '/404' }],
    [{ path: '/login' }, { kind: 'redirect', to: '/' }],
    [{ path: '/login', tokenExpired: true }, { kind: 'proceed', addTab: false, clearUser: false }],
    [{ path: '/sys/loginLog' }, { kind: 'proceed', addTab: true, clearUser: false }],
    [{}, { kind: 'proceed', addTab: true, clearUser: false }],
    [{ hasToken: false }, { kind: 'redirect', to: '/login', clearUser: true }],
    [{ hasToken: false, path: '/login' }, { kind: 'proceed', addTab: false, clearUser: true }],
  ] as any[])('%j → %j', (over, expected) => {
    expect(decideNavigation({ ...base, ...over })).toEqual(expected)
  })

  it('knows the sign-in path', () => {
    expect(['/login', '/login/', '/sys/login', '/loginx', '/a/login/b'].map(isLoginPath)).toEqual([
      true, true, false, false, false,
    ])
  })

  it('reloads for a view that failed to load at most once per window of time', () => {
    const msg = 'Failed to fetch dynamically imported module: http://x/a.js'
    expect(shouldReload(msg, 1000, undefined, 30000)).toBe(true)
    expect(shouldReload(msg, 5000, 1000, 30000)).toBe(false)
    expect(shouldReload(msg, 40000, 1000, 30000)).toBe(true)
    expect(shouldReload('Importing a module script failed.', 1000, undefined, 30000)).toBe(true)
    expect(shouldReload('other error', 1000, undefined, 30000)).toBe(false)
  })
})
