// This window's console router, reachable by the stores and the start-up without importing the
// router module (which imports the layout).
import type { Router } from 'vue-router'
import type { RouteCandidate } from './types'

export interface RouterOps extends Pick<Router, 'push'> {
  append(routes: RouteCandidate | RouteCandidate[] | null | undefined): void
  del(name: string): void
  clear(): void
}

let current: RouterOps | undefined

export function setCurrentRouter(ops: RouterOps | undefined): void {
  current = ops
}

export function currentRouter(): RouterOps | undefined {
  return current
}

/** Goes to the sign-in page (when the router exists); a refused navigation is no error here. */
export function toLoginPage(): void {
  current?.push('/login').catch(() => {})
}
