// View files a menu's `viewPath` can name, and the records the router registers for found routes.
import type { Component } from 'vue'
import type { RouteRecordRaw } from 'vue-router'
import type { RouteCandidate } from './types'
import { withStoredPaths } from './view-files'

export type ViewLoader = () => Promise<Component | { default: Component }>
export type ViewTable = Record<string, ViewLoader>

/** Every view and page file of every module, keyed "/src/modules/<module>/(views|pages)/...", and
 * the same views again under the paths that servers store in their menus. */
export function moduleViewTable(): ViewTable {
  return withStoredPaths(sourceViewFiles())
}

/** The view and page files of the modules as they lie in our folders. */
export function sourceViewFiles(): ViewTable {
  return import.meta.glob([
    '/src/modules/*/views/**/*.vue',
    '/src/modules/*/pages/**/*.vue',
    // Parts of a page, not pages of their own.
    '!/src/modules/*/pages/**/components/**',
  ]) as ViewTable
}

/** True for an absolute http: or https: address; anything else is never framed or linked. */
export function isHttpUrl(value: unknown): value is string {
  if (typeof value !== 'string' || !/^https?:\/\//i.test(value.trim())) return false
  try {
    const u = new URL(value.trim())
    return (u.protocol === 'http:' || u.protocol === 'https:') && u.host !== ''
  } catch {
    return false
  }
}

/** The table key for a view path, with the first legacy folder segment removed. */
export function viewKey(viewPath: string, legacyFolder: string): string {
  let p = viewPath.replace(/^\/+/, '')
  if (legacyFolder) {
    const i = p.indexOf(legacyFolder)
    if (i >= 0) p = p.slice(0, i) + p.slice(i + legacyFolder.length)
  }
  return '/src/' + p
}

export interface RegistrationDeps {
  views: ViewTable
  frameView: ViewLoader | Component
  /** Shown in the page area when a menu names a view file this console does not have. */
  missingView: ViewLoader | Component
  legacyFolder: string
}

export interface Registration {
  record: RouteRecordRaw
  /** "index" for a view inside the layout; undefined for a page at top level. */
  parent?: 'index'
}

/** What `append` registers for a found route. Without a view path the route redirects to "/404";
 * a view file this console does not have, or an address that is not http(s), shows the missing-view
 * page inside the layout. */
export function toRegistration(route: RouteCandidate, deps: RegistrationDeps): Registration {
  const r: any = { ...route }
  r.meta = { ...(route.meta ?? {}) }
  delete r.children
  // Blanks around a stored path or address are a slip of whoever typed it, never part of it.
  const viewPath: string | undefined = typeof r.viewPath === 'string' && r.viewPath.trim() ? r.viewPath.trim() : undefined
  if (!r.component && !r.components) {
    if (viewPath && /^http/i.test(viewPath)) {
      if (isHttpUrl(viewPath)) {
        r.meta.iframeUrl = viewPath
        r.component = deps.frameView
      } else {
        r.component = deps.missingView
      }
    } else if (viewPath) {
      r.component = deps.views[viewKey(viewPath, deps.legacyFolder)] ?? deps.missingView
    }
    if (!r.component && !r.redirect) r.redirect = '/404'
  }
  r.props = true
  r.meta.dynamic = true
  const topLevel = Boolean(r.isPage) || Boolean(viewPath && viewPath.includes('/pages/'))
  // Vue Router refuses unknown option types on `name`; menu names are strings already.
  if (r.name !== undefined && typeof r.name !== 'string' && typeof r.name !== 'symbol') r.name = String(r.name)
  return { record: r as RouteRecordRaw, parent: topLevel ? undefined : 'index' }
}
