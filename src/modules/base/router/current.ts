// The console router's operations, reachable by the menu store without importing the router module
// (which imports the layout).
export interface RouterOps {
  append(routes: any | any[]): void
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
