// The route entries the console makes of the server's menu records.
import type { RouteRecordRaw } from 'vue-router'
import type { MenuFields, MenuRecord, MenuType, PermMenuReply } from '/@/service/types'

export type { MenuRecord, MenuType, PermMenuReply }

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
