// The console's router: the full one from the base module when it is in the tree, else a small
// fallback with the same gate.
import type { Router } from 'vue-router'
import { createFallbackRouter } from './fallback'

const found = import.meta.glob('/src/modules/base/router/index.ts', { eager: true }) as Record<string, any>
const mod: any = Object.values(found)[0]

export const hasFullRouter = !!(mod?.router ?? mod?.default)

export const router: Router & { clear?: () => void; append?: (r: any) => void } =
  mod?.router ?? mod?.default ?? createFallbackRouter()

/** Registers the modules' pages (top level) and views (inside the layout) on the fallback router. */
export function registerModuleRoutes(records: { views?: any[]; pages?: any[]; enable?: boolean }[]): void {
  if (hasFullRouter) return
  for (const rec of records) {
    if (rec.enable === false) continue
    for (const p of rec.pages ?? []) router.addRoute(p)
    for (const v of rec.views ?? []) router.addRoute('index', v)
  }
}
