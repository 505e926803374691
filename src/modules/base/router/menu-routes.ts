// Pure building blocks of the menu store: route entries from menu records, the home page choice
// and the services' permission flags (the menu tree itself comes from the shared tree builder).
import type { MenuRecord, MenuRoute } from './types'

/** The path a menu record is reached at: a missing leading "/" is added, an empty one is "/<id>".
 * A number is taken as its text; any other kind of value counts as empty, so that one odd record
 * cannot stop the whole menu from loading. Several leading "/" become one: the router cannot reach
 * a path that starts like an address on another host ("//host/x"). */
export function menuPath(record: Pick<MenuRecord, 'router' | 'id'>): string {
  const raw: unknown = record.router
  const r = typeof raw === 'string' ? raw.trim() : typeof raw === 'number' ? String(raw) : ''
  if (!r) return '/' + record.id
  return '/' + r.replace(/^\/+/, '')
}

/** Options of a route record that say what the router shows or where it goes instead. A menu
 * record says that through `viewPath` alone: these never come from the server's data. */
const ROUTER_OPTIONS = ['component', 'components', 'redirect', 'alias', 'beforeEnter', 'props'] as const

/** A route entry made of a directory or menu record. */
export function toMenuRoute(record: MenuRecord): MenuRoute {
  const { meta, isShow, ...rest } = record
  for (const key of ROUTER_OPTIONS) delete (rest as Record<string, unknown>)[key]
  return {
    ...rest,
    path: menuPath(record),
    isShow: isShow === undefined || isShow === null ? true : Boolean(isShow),
    meta: {
      ...(meta && typeof meta === 'object' ? meta : {}),
      label: record.name,
      keepAlive: record.keepAlive || 0,
    },
    name: `${record.name}-${record.id}`,
    children: [],
  }
}

/** Route entries of every record that is not a button. */
export function toMenuRoutes(menus: MenuRecord[]): MenuRoute[] {
  return menus.filter((m) => Number(m.type) !== 2).map(toMenuRoute)
}

/** Flattens a built-in menu list (nested through `children`): entries without `id` are numbered
 * from 1, entries without `parentId` take their parent's id (0 at the root). */
export function flattenLocalMenus(list: any[]): MenuRecord[] {
  const out: MenuRecord[] = []
  let next = 1
  const walk = (items: any[], parentId: number) => {
    for (const item of items ?? []) {
      const { children, ...rest } = item
      const id = rest.id ?? next++
      out.push({ ...rest, id, parentId: rest.parentId ?? parentId })
      if (Array.isArray(children)) walk(children, id)
    }
  }
  walk(list, 0)
  return out
}

/** The path of the first menu (type 1) in depth-first order, or "". */
export function getMenuPath(node: MenuRoute | MenuRoute[] | undefined | null): string {
  const list = Array.isArray(node) ? node : node ? [node] : []
  for (const e of list) {
    if (Number(e.type) === 1) return e.path
    if (Number(e.type) === 0) {
      const p = getMenuPath(e.children)
      if (p) return p
    }
  }
  return ''
}

export interface HomeChoice {
  /** The menus (type 1), plus the redirect from the home entry's own path when it has one. */
  routes: MenuRoute[]
  home?: MenuRoute
}

/** Picks the home page (the first menu of the tree) and turns it into the route "/" named "home";
 * its own path becomes a redirect to "/". Mutates the entries, which the tree shares. */
export function chooseHome(entries: MenuRoute[], tree: MenuRoute[]): HomeChoice {
  const homePath = getMenuPath(tree)
  let home: MenuRoute | undefined
  for (const e of entries) {
    const isHome = homePath !== '' && e.path === homePath
    e.meta.isHome = isHome
    if (isHome) {
      home = e
      break
    }
  }
  const routes = entries.filter((e) => Number(e.type) === 1)
  if (home) {
    if (home.path !== '/') {
      routes.push({
        id: -1,
        type: 1,
        name: 'homeRedirect',
        path: home.path,
        redirect: '/',
        isShow: false,
        meta: {},
        children: [],
      })
    }
    home.path = '/'
    home.name = 'home'
  }
  return { routes, home }
}

/** Sets `_permission` on every service of the tree: key k of the namespace "admin/x/y" is granted
 * when a permission string, with ":" read as "/", contains "x/y/k". */
export function applyServicePermissions(
  root: unknown,
  perms: string[],
  log: (msg: string, node?: unknown) => void = (m, n) => console.error(m, n),
): void {
  const slashed = perms.map((p) => String(p).replace(/:/g, '/'))
  const seen = new Set<unknown>()
  const walk = (node: any) => {
    if (!node || typeof node !== 'object' || seen.has(node)) return
    seen.add(node)
    if (node.permission && typeof node.permission === 'object') {
      if (!node.namespace) {
        log('namespace is required', node)
        return
      }
      const ns = String(node.namespace).replace('admin/', '')
      const granted: Record<string, boolean> = {}
      for (const key of Object.keys(node.permission)) {
        const want = `${ns}/${key}`
        granted[key] = slashed.some((p) => p.includes(want))
      }
      node._permission = granted
      return
    }
    for (const k of Object.keys(node)) {
      if (k.startsWith('_')) continue
      walk(node[k])
    }
  }
  walk(root)
}
