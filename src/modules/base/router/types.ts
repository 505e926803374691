// Records the administration server delivers in its "permmenu" reply, and the route entries the
// console makes of them.
import type { RouteRecordRaw } from 'vue-router'

/** 0 directory, 1 menu, 2 button (a permission entry, never a route). */
export type MenuType = 0 | 1 | 2

export interface MenuRecord {
  id: number
  parentId?: number | null
  name: string
  router?: string | null
  perms?: string | null
  type: MenuType
  icon?: string | null
  orderNum?: number | null
  viewPath?: string | null
  keepAlive?: boolean | number | null
  isShow?: boolean | number | null
  badge?: string | null
  badgeColor?: string | null
  meta?: Record<string, any> | null
  [key: string]: any
}

export interface RouteMeta {
  label?: string
  keepAlive?: boolean | number
  isHome?: boolean
  dynamic?: boolean
  iframeUrl?: string
  process?: boolean
  [key: string]: any
}

/** A menu record made ready for the router, the side menu and the tabs. */
export interface MenuRoute {
  id: number
  parentId?: number | null
  name: string
  router?: string | null
  perms?: string | null
  type: MenuType
  icon?: string | null
  orderNum?: number | null
  viewPath?: string | null
  keepAlive?: boolean | number | null
  badge?: string | null
  badgeColor?: string | null
  path: string
  isShow: boolean
  meta: RouteMeta
  children: MenuRoute[]
  redirect?: string
  isPage?: boolean
  [key: string]: any
}

/** Anything the route finder and the registration can work with: menu routes, module views and
 * pages, and the router's own records. */
export type RouteCandidate = (RouteRecordRaw | MenuRoute) & {
  path: string
  name?: string | symbol
  meta?: RouteMeta
  viewPath?: string | null
  isPage?: boolean
  [key: string]: any
}

export interface PermMenuReply {
  menus?: MenuRecord[]
  perms?: string[]
}
