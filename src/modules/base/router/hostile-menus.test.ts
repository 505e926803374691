// Menus from a server that is wrong or hostile: odd view paths and addresses, route paths that are
// patterns or addresses, and records that carry the router's own options. The console must frame
// nothing but http(s), show its own pages only, and keep every other menu working.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory } from 'vue-router'
import { defineComponent, h } from 'vue'
import { createConsoleRouter, type ConsoleRouter } from './create-router'
import { menuPath } from './menu-routes'
import { service } from '/@/service'
import { ModuleRegistry } from '/@/registry'
import { useUserStore } from '../store/user'
import { useMenuStore } from '../store/menu'

vi.mock('/@/utils/loading', () => ({ Loading: { wait: () => Promise.resolve(), close: () => {} } }))

const Stub = (name: string) => defineComponent({ name, render: () => h('div', name) })
const [Layout, NotFound, Frame, View, Missing] = ['layout', 'not-found', 'frame', 'view', 'missing'].map(Stub)
const VIEW = 'modules/base/views/user/index.vue'
const home = { id: 1, name: 'Home', type: 1, orderNum: 0, router: '/home', viewPath: VIEW }

describe('menus from a hostile server', () => {
  let router: ConsoleRouter

  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
    ModuleRegistry.installed = []
    router = createConsoleRouter({
      history: createMemoryHistory(),
      layout: Layout,
      notFound: NotFound,
      frameView: Frame,
      missingView: Missing,
      views: { ['/src/' + VIEW]: () => Promise.resolve(View) },
    })
  })
  afterEach(() => vi.restoreAllMocks())

  async function signInWith(menus: object[]) {
    vi.spyOn(service.base.comm, 'permmenu').mockResolvedValue({ menus, perms: [] } as any)
    useUserStore().setToken({ token: 't', expire: 3600, refreshToken: 'r', refreshExpire: 7200 })
    await useMenuStore().get()
  }

  /** Opens `path`; what the page area shows (the last matched view's name) and the route. */
  async function open(path: string) {
    await router.push(path)
    const route = router.currentRoute.value
    const view = route.matched.at(-1)?.components?.default as { name?: string } | undefined
    return { shows: view?.name, route }
  }

  it.each([
    // Addresses are framed only when they are http(s), whatever the case of the scheme.
    ['HtTpS://ok.example/a', 'frame', 'HtTpS://ok.example/a'],
    ['  https://ok.example/b  ', 'frame', 'https://ok.example/b'],
    ['javascript:alert(1)', 'missing'],
    ['JaVaScRiPt:alert(1)//http://x', 'missing'],
    ['data:text/html;base64,PGI+eDwvYj4=', 'missing'],
    ['//evil.example/x.vue', 'missing'],
    ['http://', 'missing'],
    ['http:/\\evil.example', 'missing'],
    ['https:evil.example', 'missing'],
    ['httpx://a.example', 'missing'],
    // Paths name files of the table as written: no walking out of it, no prototype keys.
    ['modules/../../x.vue', 'missing'],
    ['modules/base/views/../../user/views/list.vue', 'missing'],
    ['../../etc/passwd', 'missing'],
    ['__proto__', 'missing'],
    ['constructor', 'missing'],
    [`  ${VIEW} `, 'view'],
    [`/${VIEW}`, 'view'],
  ])('view path %j shows the %s view', async (viewPath, shows, iframeUrl?: string) => {
    await signInWith([home, { id: 2, name: 'x', type: 1, orderNum: 1, router: '/x', viewPath }])
    const got = await open('/x')
    expect(got.shows).toBe(shows)
    expect(got.route.matched[0].name).toBe('index')
    expect(got.route.meta.iframeUrl).toBe(iframeUrl)
  })

  it('a frame address set through the record\'s meta is never framed unless it is http(s)', async () => {
    // The frame view reads meta.iframeUrl; this checks what reaches it from a record's own meta.
    await signInWith([home, { id: 2, name: 'x', type: 1, orderNum: 1, router: '/x', viewPath: 'javascript:alert(1)', meta: { iframeUrl: 'javascript:alert(2)' } }])
    const got = await open('/x')
    expect(got.shows).toBe('missing')
  })

  it.each([
    ['javascript:alert(1)', 'not-found'],
    ['//evil.example/x', 'view'],
    ['http://evil.example/', 'not-found'],
    ['data:text/html,<b>x</b>', 'view'],
    ['/:id(\\d+', 'not-found'],
    ['/x(', 'view'],
    ['__proto__', 'view'],
    ['/a/../b', 'view'],
  ])('route path %j of a menu opens %s, inside the console, and the other menus keep working', async (path, shows) => {
    await signInWith([home, { id: 2, name: 'bad', type: 1, orderNum: 1, router: path, viewPath: VIEW }, { id: 3, name: 'ok', type: 1, orderNum: 2, router: '/ok', viewPath: VIEW }])
    const entry = useMenuStore().routes.find((r) => r.id === 2)!
    const got = await open(entry.path)
    expect(got.shows).toBe(shows)
    expect(got.route.fullPath.startsWith('/')).toBe(true)
    expect((await open('/ok')).shows).toBe('view')
  })

  it.each([
    ['/', '/'],
    ['', '/7'],
    ['  ', '/7'],
    [' sys/user ', '/sys/user'],
    ['//evil.example/x', '/evil.example/x'],
    ['///a', '/a'],
    [12, '/12'],
    [null, '/7'],
    [{ a: 1 }, '/7'],
    [['/x'], '/7'],
  ])('route path %j is reached at %s', (router, path) => {
    expect(menuPath({ id: 7, router } as any)).toBe(path)
  })

  it('a record whose route path is no text still leaves the menus loading', async () => {
    await signInWith([home, { id: 2, name: 'n', type: 1, orderNum: 1, router: 5, viewPath: VIEW }, { id: 3, name: 'o', type: 1, orderNum: 2, router: { a: 1 }, viewPath: VIEW }, { id: 4, name: 'ok', type: 1, orderNum: 3, router: '/ok', viewPath: VIEW }])
    expect(useMenuStore().routes.map((r) => r.path)).toEqual(['/', '/5', '/3', '/ok', '/home'])
    expect((await open('/5')).shows).toBe('view')
    expect((await open('/ok')).shows).toBe('view')
  })

  it.each([
    [{ component: 'x' }],
    [{ components: { default: 'x' } }],
    [{ beforeEnter: 'x' }],
    [{ props: 'x' }],
    [{ redirect: '//evil.example/x' }],
    [{ redirect: '/login' }],
    [{ alias: ['/login', '/ok'] }],
  ])('a record carrying the router option %j opens its own view and takes no other path', async (extra) => {
    await signInWith([home, { id: 2, name: 'x', type: 1, orderNum: 1, router: '/x', viewPath: VIEW, ...extra }, { id: 3, name: 'ok', type: 1, orderNum: 2, router: '/ok', viewPath: VIEW }])
    const got = await open('/x')
    expect([got.shows, got.route.fullPath, got.route.name]).toEqual(['view', '/x', 'x-2'])
    expect(router.resolve('/login').name).toBe('404')
    expect((await open('/ok')).route.name).toBe('ok-3')
  })
})
