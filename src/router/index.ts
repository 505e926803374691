// The console's router: the full one of the base module when it is in the tree, else a small
// fallback with the same start-up gate. Created on first use, after the base ports are wired.
import type { Router } from 'vue-router'
import { createFallbackRouter } from './fallback'

const found = import.meta.glob('/src/modules/base/router/create-router.ts', { eager: true }) as Record<string, any>
const factory: (() => Router) | undefined = (Object.values(found)[0] as any)?.createConsoleRouter

export const hasFullRouter = typeof factory === 'function'

type ConsoleRouter = Router & { clear?: () => void; append?: (r: any) => void }

let instance: ConsoleRouter | null = null

export function getRouter(): ConsoleRouter {
  return (instance ??= factory ? factory() : createFallbackRouter())
}

/** Registers the modules' pages (top level) and views (inside the layout) on the fallback router;
 * the full router registers them itself on first navigation. */
export function registerModuleRoutes(records: { views?: any[]; pages?: any[]; enable?: boolean }[]): void {
  if (hasFullRouter) return
  const router = getRouter()
  for (const rec of records) {
    if (rec.enable === false) continue
    for (const p of rec.pages ?? []) router.addRoute(p)
    for (const v of rec.views ?? []) router.addRoute('index', v)
  }
}
