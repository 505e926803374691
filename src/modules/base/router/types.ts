// Records the administration server delivers in its "permmenu" reply, and the route entries the
// console makes of them.
import type { RouteRecordRaw } from 'vue-router'

/** 0 directory, 1 menu, 2 button (a permission entry, never a route). */
export type MenuType = 0 | 1 | 2

/** The fields a menu record and its route entry share. */
interface MenuFields {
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
  [key: string]: any
}

export interface MenuRecord extends MenuFields {
  isShow?: boolean | number | null
  meta?: Record<string, any> | null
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
export interface MenuRoute extends MenuFields {
  path: string
  isShow: boolean
  meta: RouteMeta
  children: MenuRoute[]
  redirect?: string
  isPage?: boolean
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
