// The navigation guard's decisions, apart from the router so they can be checked on their own.
import type { FoundRoute } from './find'

export const LOGIN_PATH = '/login'

export interface GuardState {
  /** Path of the target (without query and hash). */
  path: string
  /** What the route finder found for it. */
  found: FoundRoute
  /** The user store holds a token. */
  hasToken: boolean
  /** The stored access token has 2000 ms or less left (or no deadline). */
  tokenExpired: boolean
  /** Route paths that may be shown without a token. */
  tokenFree: readonly string[]
  /** The route was registered in this navigation already (a second pass). */
  appended?: boolean
}

export type GuardDecision =
  /** Go elsewhere. */
  | { kind: 'redirect'; to: string; clearUser?: boolean }
  /** Register the found route and navigate to the same full path again. */
  | { kind: 'append' }
  /** Let the navigation proceed; `addTab` adds the target to the page tabs, `clearUser` clears the
   * user store first. */
  | { kind: 'proceed'; addTab: boolean; clearUser: boolean }

/** Whether a path is the sign-in page itself (a path that merely contains "/login", such as
 * "/sys/loginLog", is not). */
export function isLoginPath(path: string): boolean {
  const p = path.length > 1 ? path.replace(/\/+$/, '') : path
  return p === LOGIN_PATH
}

export function decideNavigation(s: GuardState): GuardDecision {
  const { found } = s
  if (!found.route) return { kind: 'redirect', to: s.hasToken ? '/404' : LOGIN_PATH }
  if (!found.isReg) {
    // A route that stays unregistered after being appended would loop; it has no page.
    if (s.appended) return { kind: 'redirect', to: s.hasToken ? '/404' : LOGIN_PATH }
    return { kind: 'append' }
  }
  if (s.hasToken) {
    if (isLoginPath(s.path)) {
      if (!s.tokenExpired) return { kind: 'redirect', to: '/' }
      return { kind: 'proceed', addTab: false, clearUser: false }
    }
    return { kind: 'proceed', addTab: true, clearUser: false }
  }
  if (!s.tokenFree.includes(s.path)) return { kind: 'redirect', to: LOGIN_PATH, clearUser: true }
  return { kind: 'proceed', addTab: false, clearUser: true }
}
