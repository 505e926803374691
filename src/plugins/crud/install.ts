// Installing the library into an application: the configuration, the screen state and every
// component of the library under its name.
import type { App, Component } from 'vue'
import type { CrudOptions } from './lib/settings'
import { configureCrud } from './configure'

const found = import.meta.glob('./components/*/index.vue', { eager: true }) as Record<string, { default: Component }>

/** The library's components, by their registered names. */
export const components: Record<string, Component> = Object.fromEntries(
  Object.values(found).map((m) => [(m.default as any).name ?? (m.default as any).__name, m.default]),
)

export function installCrud(app: App, options: CrudOptions = {}): void {
  configureCrud(app, options)
  for (const [name, comp] of Object.entries(components)) {
    if (!app.component(name)) app.component(name, comp)
  }
}
