// The console's router: the layout at "/" and the catch-all "404" at start; menus, module views and
// pages are registered the first time a navigation finds them. The guard waits for the start-up
// gate, then decides by token and path (see guard.ts).
import {
  createRouter,
  createWebHashHistory,
  createWebHistory,
  type RouteRecordRaw,
  type Router,
  type RouterHistory,
} from 'vue-router'
import type { Component } from 'vue'
import { ElMessage } from 'element-plus'
import { config } from '/@/config'
import { storage } from '/@/utils/storage'
import { Loading } from '/@/utils/loading'
import { reloadWindow } from '/@/utils/reload'
import { ModuleRegistry } from '/@/registry'
import { t } from '/#/i18n'
import { useUserStore } from '../store/user'
import { baseSettings } from '../settings'
import { useMenuStore } from '../store/menu'
import { useProcessStore } from '../store/process'
import { setCurrentRouter } from './current'
import { findRoute, type FoundRoute } from './find'
import { decideNavigation, type GuardDecision } from './guard'
import type { RouteCandidate } from './types'
import { lastReloadAt, markReload, shouldReload } from './view-errors'
import { moduleViewTable, toRegistration, type ViewLoader, type ViewTable } from './views'

export interface ConsoleRouter extends Router {
  /** Registers one route or a list (views inside the layout, pages at top level). */
  append(routes: RouteCandidate | RouteCandidate[] | null | undefined): void
  /** Removes the registered route of that name. */
  del(name: string): void
  /** Removes every route registered at run time. */
  clear(): void
  /** The candidate route for a path, and whether it is registered already. */
  find(path: string): FoundRoute
}

export interface ConsoleRouterOptions {
  history?: RouterHistory
  /** The layout (view of "/"). */
  layout?: Component | ViewLoader
  /** The 404 page (view of the catch-all). */
  notFound?: Component | ViewLoader
  /** The frame view for menus that show an outside address. */
  frameView?: Component | ViewLoader
  /** The page-area view for menus whose view file is missing. */
  missingView?: Component | ViewLoader
  /** View files by "/src/..." key. */
  views?: ViewTable
}

function moduleCandidates(): RouteCandidate[] {
  const out: RouteCandidate[] = []
  for (const m of ModuleRegistry.installed) {
    for (const v of m.views ?? []) out.push(v)
    for (const p of m.pages ?? []) out.push({ ...p, isPage: true } as RouteCandidate)
  }
  return out
}

export function createConsoleRouter(options: ConsoleRouterOptions = {}): ConsoleRouter {
  const history =
    options.history ?? (config.app.router.mode === 'history' ? createWebHistory('/') : createWebHashHistory('/'))
  const views = options.views ?? moduleViewTable()
  const frameView = options.frameView ?? (() => import('../views/frame.vue'))
  const missingView = options.missingView ?? (() => import('../components/missing-view.vue'))

  const router = createRouter({
    history,
    routes: [
      { path: '/', name: 'index', component: options.layout ?? (() => import('../pages/main/index.vue')), children: [] },
      { path: '/:catchAll(.*)', name: '404', component: options.notFound ?? (() => import('../pages/error/404.vue')) },
    ],
  }) as ConsoleRouter

  // Removers of run-time routes, so unnamed ones can be removed too.
  const dynamic = new Set<() => void>()

  router.append = (routes) => {
    if (!routes) return
    const list = Array.isArray(routes) ? routes : [routes]
    for (const route of list) {
      if (!route) continue
      const { record, parent } = toRegistration(route, {
        views,
        frameView,
        missingView,
        legacyFolder: baseSettings.legacyViewFolder,
      })
      const r = record as RouteRecordRaw & { redirect?: unknown }
      if (r.redirect && !(r as any).component) delete (r as any).props
      const remove = parent && router.hasRoute(parent) ? router.addRoute(parent, r) : router.addRoute(r)
      dynamic.add(remove)
    }
  }

  router.del = (name) => {
    if (router.hasRoute(name)) router.removeRoute(name)
  }

  router.clear = () => {
    for (const remove of dynamic) remove()
    dynamic.clear()
    for (const r of router.getRoutes()) {
      if (r.meta?.dynamic && r.name) router.removeRoute(r.name)
    }
  }

  router.find = (path) =>
    findRoute(path, {
      registered: router.getRoutes() as unknown as RouteCandidate[],
      menus: useMenuStore().routes as RouteCandidate[],
      modules: moduleCandidates(),
    })

  router.beforeEach(async (to) => {
    await Loading.wait()
    const user = useUserStore()
    const state = (appended = false) => ({
      path: to.path,
      found: router.find(to.path),
      hasToken: Boolean(user.token),
      tokenExpired: storage.isExpired('token'),
      tokenFree: config.ignore.token,
      appended,
    })
    const first = state()
    let d: GuardDecision = decideNavigation(first)
    if (d.kind === 'append') {
      router.append(first.found.route)
      d = decideNavigation(state(true))
      // Registered now: resolve the same address again against the new routes.
      if (d.kind !== 'redirect') return to.fullPath
    }
    if (d.kind === 'redirect') {
      if (d.clearUser) user.clear()
      return d.to
    }
    if (d.clearUser) user.clear()
    if (d.addTab) useProcessStore().add(to as any)
    return true
  })

  router.afterEach(() => {
    Loading.close()
  })

  let reported = false
  router.onError((err: any) => {
    if (reported) return
    reported = true
    setTimeout(() => (reported = false), 0)
    const message = String(err?.message ?? err)
    console.error(err)
    ElMessage.error(t('页面存在错误：') + message)
    const now = Date.now()
    if (shouldReload(message, now, lastReloadAt(), baseSettings.viewReloadWindowMs)) {
      markReload(now)
      reloadWindow()
    }
  })

  setCurrentRouter(router)
  return router
}
