import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { nextTick } from 'vue'
import { applyServicePermissions, flattenLocalMenus, toMenuRoute, toMenuRoutes } from './menu-routes'
import { checkPermIn } from './perm'
import { useMenuStore } from '../store/menu'
import { storage } from '/@/utils/storage'
import { useAppStore } from '/@/utils/app-store'
import { service } from '/@/service'
import { buildTree } from '/@/utils/tree'
import type { MenuRecord, MenuRoute } from './types'

// A permmenu reply: a directory with two menus (one hidden, one framed) and a button, a second
// directory holding a page menu, an orphan and a menu without router.
const menus: MenuRecord[] = [
  { id: 1, parentId: null, name: '系统管理', type: 0, orderNum: 2, router: '' },
  { id: 2, parentId: 1, name: '用户列表', type: 1, orderNum: 2, router: 'sys/user', viewPath: 'modules/base/views/user/index.vue', keepAlive: 1 },
  { id: 3, parentId: 1, name: '角色列表', type: 1, orderNum: 1, router: '/sys/role', viewPath: 'modules/base/views/role.vue', isShow: false },
  { id: 4, parentId: 2, name: '新增', type: 2, perms: 'base:sys:user:add,base:sys:user:update' },
  { id: 5, parentId: null, name: '项目', type: 0, orderNum: 1, router: '/project' },
  { id: 6, parentId: 5, name: '文档', type: 1, orderNum: 1, router: '/docs', viewPath: 'https://docs.example.test/' },
  { id: 7, parentId: 99, name: '孤儿', type: 1, orderNum: 0, router: '/orphan', meta: { extra: 1 } },
  { id: 8, parentId: 5, name: '无路由', type: 1, orderNum: 2 },
]

describe('route entries from menu records', () => {
  it('normalises path, name, meta and visibility', () => {
    const e = toMenuRoute(menus[1])
    expect(e).toMatchObject({ path: '/sys/user', name: '用户列表-2', isShow: true, children: [] })
    expect(e.meta).toEqual({ label: '用户列表', keepAlive: 1 })
    expect(toMenuRoute(menus[2]).isShow).toBe(false)
    expect(toMenuRoute(menus[7]).path).toBe('/8')
    expect(toMenuRoute(menus[6]).meta).toEqual({ extra: 1, label: '孤儿', keepAlive: 0 })
  })

  it('leaves buttons out and builds the tree by orderNum, orphans as roots', () => {
    const entries = toMenuRoutes(menus)
    expect(entries.map((e) => e.id)).toEqual([1, 2, 3, 5, 6, 7, 8])
    const tree = buildTree(entries)
    expect(tree.map((e) => e.id)).toEqual([7, 5, 1])
    expect(tree[1].children.map((e) => e.id)).toEqual([6, 8])
    expect(tree[2].children.map((e) => e.id)).toEqual([3, 2])
  })

  it('flattens a built-in nested list and numbers it', () => {
    const flat = flattenLocalMenus([
      { name: 'a', type: 0, children: [{ name: 'b', type: 1 }, { name: 'c', type: 1, children: [{ name: 'd', type: 2 }] }] },
      { id: 10, name: 'e', type: 1 },
    ])
    expect(flat.map((m) => [m.name, m.id, m.parentId])).toEqual([
      ['a', 1, 0], ['b', 2, 1], ['c', 3, 1], ['d', 4, 3], ['e', 10, 0],
    ])
  })
})

describe('menu store', () => {
  let permmenu: MockInstance

  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
    permmenu = vi.spyOn(service.base.comm, 'permmenu')
  })
  afterEach(() => vi.restoreAllMocks())

  it('loads a permmenu reply: routes, home, group, list, perms', async () => {
    permmenu.mockResolvedValue({ menus, perms: ['base:sys:user:add', 'project:info:listAll'] })
    const store = useMenuStore()
    await store.get()
    expect(store.all).toHaveLength(8)
    // The first menu depth-first is the orphan at order 0: it becomes "/" named "home".
    const names = store.routes.map((r) => [r.name, r.path, r.meta.isHome])
    expect(names).toEqual([
      ['用户列表-2', '/sys/user', false],
      ['角色列表-3', '/sys/role', false],
      ['文档-6', '/docs', false],
      ['home', '/', true],
      ['无路由-8', '/8', undefined],
      ['homeRedirect', '/orphan', undefined],
    ])
    expect(store.routes.find((r) => r.name === 'homeRedirect')!.redirect).toBe('/')
    // The tree shares the entries: the home node shows the new path.
    expect(store.group[0].path).toBe('/')
    expect(store.list).toBe(store.group)
    expect(storage.get('base.menuPerms')).toEqual(['base:sys:user:add', 'project:info:listAll'])
    expect(storage.get('base.menuGroup').map((e: MenuRoute) => e.id)).toEqual([7, 5, 1])
    // Service permission flags by containment: "project:info:listAll" grants "list" too.
    expect(service.base.sys.user._permission).toMatchObject({ add: true, delete: false, page: false, search: false })
    expect(service.project.info._permission).toMatchObject({ list: true, listAll: true, add: false })
  })

  it('picks the home page inside directories and lists one group in group mode', async () => {
    permmenu.mockResolvedValue({ menus: menus.filter((m) => m.id !== 7) })
    useAppStore().info.menu.isGroup = true
    const store = useMenuStore()
    await store.get()
    expect(store.perms).toEqual([])
    const home = store.routes.find((r) => r.meta.isHome)!
    expect(home).toMatchObject({ id: 6, name: 'home', path: '/' })
    expect(store.routes.find((r) => r.name === 'homeRedirect')!.path).toBe('/docs')
    expect(store.list.map((e) => e.id)).toEqual([6, 8])
    store.setMenu(1)
    expect(store.list.map((e) => e.id)).toEqual([3, 2])
    store.setMenu(5)
    expect(store.list).toEqual([])
    expect(store.getPath(store.group[1])).toBe('/sys/role')
  })

  it('an empty reply leaves no home and no routes; a failed reply rejects and keeps the menus', async () => {
    const store = useMenuStore()
    permmenu.mockResolvedValue({ menus: [menus[1]] })
    await store.get()
    permmenu.mockRejectedValue({ message: 'down' })
    await expect(store.get()).rejects.toEqual({ message: 'down' })
    expect(store.routes.map((r) => r.name)).toEqual(['home', 'homeRedirect'])
    permmenu.mockResolvedValue({})
    await store.get()
    expect(store.routes).toEqual([])
    expect(store.getPath()).toBe('')
  })

  it('follows the grouping of the app settings at once', async () => {
    permmenu.mockResolvedValue({ menus: menus.filter((m) => m.id !== 7) })
    const store = useMenuStore()
    await store.get()
    expect(store.list).toBe(store.group)
    useAppStore().set({ menu: { isGroup: true } })
    await nextTick()
    expect(store.list.map((e) => e.id)).toEqual([6, 8])
    useAppStore().set({ menu: { isGroup: false } })
    await nextTick()
    expect(store.list).toBe(store.group)
  })

  it('reads stored group and perms at creation, ignoring junk', () => {
    storage.set('base.menuPerms', ['a:b', 5, null])
    storage.set('base.menuGroup', 'nope')
    const store = useMenuStore()
    expect(store.perms).toEqual(['a:b'])
    expect(store.group).toEqual([])
  })
})

describe('permission test', () => {
  const perms = ['base:sys:user:add', 'base:sys:log:clear']
  it.each([
    ['base:sys:user:add', true],
    ['user:add', true],
    [' base:sys:user: add ', true],
    ['base:sys:user:delete', false],
    ['', false],
    [null, false],
    [false, false],
    [{ or: ['x', 'log:clear'] }, true],
    [{ or: ['qq', 'zz'] }, false],
    [{ and: ['user:add', 'log:clear'] }, true],
    [{ and: ['user:add', 'nope'] }, false],
    [{ other: 1 }, true],
  ] as [unknown, boolean][])('checkPerm(%j) is %s', (value, expected) => {
    expect(checkPermIn(value, perms)).toBe(expected)
  })

  it('service flags log a map without namespace', () => {
    const log = vi.fn()
    const root = { a: { permission: { add: 'x' } } }
    applyServicePermissions(root, [], log)
    expect(log).toHaveBeenCalledWith('namespace is required', root.a)
  })
})
