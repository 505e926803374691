// Finding the route for a path among registered routes, menu routes and module routes, with the
// router's own ranking of paths (static segments first, parameters next, the catch-all last).
import { createRouterMatcher, type RouteRecordRaw } from 'vue-router'
import type { RouteCandidate } from './types'

export interface FoundRoute {
  route?: RouteCandidate
  isReg: boolean
}

export interface CandidateLists {
  /** The router's registered routes (their paths absolute). */
  registered: RouteCandidate[]
  /** The menu store's routes. */
  menus: RouteCandidate[]
  /** The modules' views and pages, in registry order. */
  modules: RouteCandidate[]
}

const Placeholder = { render: () => null }

export function findRoute(path: string, lists: CandidateLists): FoundRoute {
  const candidates: { route: RouteCandidate; isReg: boolean }[] = [
    ...lists.registered.map((route) => ({ route, isReg: true })),
    ...lists.menus.map((route) => ({ route, isReg: false })),
    ...lists.modules.map((route) => ({ route, isReg: false })),
  ].filter((c) => c.route && typeof c.route.path === 'string')

  if (path === '/') {
    const home = candidates.find((c) => c.route.meta?.isHome)
    return home ? { route: home.route, isReg: home.isReg } : { isReg: false }
  }

  // A throw-away matcher over copies: names are left out so equal names cannot replace each other.
  const matcher = createRouterMatcher([], {})
  const seenPaths = new Set<string>()
  for (const c of candidates) {
    if (seenPaths.has(c.route.path)) continue
    seenPaths.add(c.route.path)
    try {
      matcher.addRoute({ path: c.route.path, component: Placeholder, meta: { __path: c.route.path } } as RouteRecordRaw)
    } catch {
      // A path the router cannot parse is no candidate.
    }
  }
  let matchedPath: string | undefined
  try {
    const loc = matcher.resolve({ path }, { path: '/', name: undefined, params: {}, matched: [], meta: {} } as any)
    const last = loc.matched[loc.matched.length - 1]
    matchedPath = last?.meta.__path as string | undefined
  } catch {
    matchedPath = undefined
  }
  if (matchedPath === undefined) return { isReg: false }
  const hit = candidates.find((c) => c.route.path === matchedPath && c.route.name !== 'index')
  return hit ? { route: hit.route, isReg: hit.isReg } : { isReg: false }
}
