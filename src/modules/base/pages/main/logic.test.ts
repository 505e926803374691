import { beforeEach, describe, expect, it } from 'vitest'
import { defineComponent, h, nextTick, ref, withDirectives } from 'vue'
import { mount } from '@vue/test-utils'
import { createMemoryHistory, createRouter } from 'vue-router'
import { createPinia, setActivePinia } from 'pinia'
import { buildTree } from '/@/utils/tree'
import { toMenuRoutes } from '../../router/menu-routes'
import type { MenuRecord } from '../../router/types'
import type { ProcessTab } from '../../store/process'
import { useMenuStore } from '../../store/menu'
import permission from '../../directives/permission'
import ErrorPage from '../../components/error-page.vue'
import { useUserStore } from '../../store/user'
import {
  activeGroupIndex,
  breadcrumb,
  directoryKeys,
  filterMenu,
  keepAliveNames,
  tabScrollLeft,
  tabText,
  targetAfterClose,
  toolbarItems,
} from './logic'

const records: MenuRecord[] = [
  { id: 1, name: 'System', type: 0, orderNum: 1 },
  { id: 2, parentId: 1, name: 'Users', type: 1, router: '/sys/user', orderNum: 1 },
  { id: 3, parentId: 1, name: 'Logs', type: 0, orderNum: 2 },
  { id: 4, parentId: 3, name: 'Request log', type: 1, router: '/sys/log', orderNum: 1 },
  { id: 5, parentId: 3, name: 'Hidden', type: 1, router: '/sys/hidden', isShow: false },
  { id: 6, name: 'Project', type: 0, orderNum: 2 },
  { id: 7, parentId: 6, name: 'Info', type: 1, router: '/project/info' },
  { id: 8, name: 'Empty', type: 0, orderNum: 3 },
]
const tree = () => buildTree(toMenuRoutes(records))
const ids = (list: any[]): any[] => list.map((e) => (e.children?.length ? [e.id, ids(e.children)] : e.id))

describe('side menu search', () => {
  it.each([
    ['', [[1, [2, [3, [4]]]], [6, [7]], 8]],
    ['logs', [[1, [[3, [4]]]]]],
    ['REQUEST', [[1, [[3, [4]]]]]],
    ['hidden', []],
    ['nothing', []],
  ])('"%s" keeps %j', (text, expected) => {
    expect(ids(filterMenu(tree(), text))).toEqual(expected)
  })

  it('lists directory keys to open', () => {
    expect(directoryKeys(filterMenu(tree(), 'log'))).toEqual(['1', '3'])
  })
})

describe('group switcher, breadcrumb, tabs', () => {
  it('the active group is the last root holding a menu the path contains', () => {
    const roots = tree()
    expect(activeGroupIndex(roots, '/project/info')).toBe(1)
    expect(activeGroupIndex(roots, '/sys/log')).toBe(0)
    expect(activeGroupIndex(roots, '/elsewhere')).toBe(0)
  })

  it('the breadcrumb is the chain down to the current path', () => {
    expect(breadcrumb(tree(), '/sys/log').map((e) => e.name)).toEqual(['System-1', 'Logs-3', 'Request log-4'])
    expect(breadcrumb(tree(), '/')).toEqual([])
    expect(breadcrumb(tree(), '/nope')).toEqual([])
  })

  const tab = (path: string, over: Partial<ProcessTab> = {}): ProcessTab => ({
    path,
    fullPath: path,
    query: {},
    meta: {},
    active: false,
    ...over,
  })

  it('tab text: processName, label, name, path', () => {
    expect(tabText(tab('/a', { query: { processName: 'Mine' }, meta: { label: 'L' } }))).toBe('Mine')
    expect(tabText(tab('/a', { meta: { label: 'L' }, name: 'n' }))).toBe('L')
    expect(tabText(tab('/a', { name: '404' }))).toBe('404')
    expect(tabText(tab('/a'))).toBe('/a')
  })

  it('after closing: stay while a tab is active, else the last tab, else home', () => {
    expect(targetAfterClose([tab('/a', { active: true }), tab('/b')])).toBeUndefined()
    expect(targetAfterClose([tab('/a'), tab('/b', { fullPath: '/b?x=1' })])).toBe('/b?x=1')
    expect(targetAfterClose([])).toBe('/')
  })

  it('keeps alive the views of tabs that ask for it, by path-derived name', () => {
    expect(keepAliveNames([tab('/project/info', { meta: { keepAlive: 1 } }), tab('/b'), tab('/c', { meta: { keepAlive: true } })])).toEqual([
      'project-info',
      'c',
    ])
  })

  it('toolbar items by order, filtered by screen class', () => {
    const C = {}
    const mods = [
      { name: 'lang', toolbar: { component: C, order: 100 } },
      { name: 'helper', toolbar: { component: C, order: 1, h5: false } },
      { name: 'theme', toolbar: { component: C, order: 99, pc: true, h5: false } },
      { name: 'off', enable: false, toolbar: { component: C, order: 0 } },
      { name: 'none' },
    ]
    expect(toolbarItems(mods, false).map((t) => t.name)).toEqual(['helper', 'theme', 'lang'])
    expect(toolbarItems(mods, true).map((t) => t.name)).toEqual(['lang'])
  })
})

describe('permission directive and error page', () => {
  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
  })

  it('hides the element while the permission is missing and gives back its own display', async () => {
    const tick = ref(0)
    const Comp = defineComponent({
      setup: () => () =>
        withDirectives(h('div', { style: 'display: flex', 'data-t': tick.value }, 'x'), [[permission, 'base:sys:log:clear']]),
    })
    const w = mount(Comp)
    const el = w.element as HTMLElement
    expect(el.style.display).toBe('none')
    useMenuStore().setPerms(['base:sys:log:clear'])
    tick.value++
    await nextTick()
    expect(el.style.display).toBe('flex')
  })

  it.each([
    ['tok', ['返回首页', '重新登录']],
    ['', ['返回登录页']],
  ])('with token "%s" the error page offers %j', (token, buttons) => {
    useUserStore().token = token
    const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:p(.*)', component: ErrorPage }] })
    const w = mount(ErrorPage, { props: { code: 404, desc: '找不到您要查找的页面' }, global: { plugins: [router] } })
    expect(w.findAll('.error-page__digit').map((d) => d.text())).toEqual(['4', '0', '4'])
    expect(w.findAll('button').map((b) => b.text())).toEqual(buttons)
  })
})

describe('tab strip scrolling', () => {
  it.each([
    // tab left, tab width, strip width → scroll position; the tab lies wholly in view
    ['a tab far along the strip', 1000, 80, 400, 760],
    ['the first tab', 0, 80, 400, 0],
    ['a wide tab that the plain formula would push past the right edge', 600, 300, 400, 500],
    ['a tab wider than the strip shows its start', 600, 500, 400, 600],
  ])('%s', (_what, left, width, strip, expected) => {
    const s = tabScrollLeft(left, width, strip)
    expect(s).toBe(expected)
    expect(left - s).toBeGreaterThanOrEqual(0)
    if (width <= strip) expect(left + width - s).toBeLessThanOrEqual(strip)
  })
})
