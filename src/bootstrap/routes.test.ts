// Every page a module config names is there: its route loads a real component, or the config says
// plainly that the page is still to be written (and then its file must not exist yet).
import { describe, expect, it } from 'vitest'
import { createApp, type Component } from 'vue'
import { createPinia } from 'pinia'
import type { RouteRecordRaw } from 'vue-router'
import { isPendingView } from '/@/registry/views'
import { isComponentLoader, loadComponent } from '/@/registry/components'
import type { ComponentLoader, ModuleConfig } from '/@/registry'
import { configSources } from './sources'

const files = new Set(Object.keys(import.meta.glob('/src/**/*.vue')))

const app = createApp({})
app.use(createPinia())
const configs: [string, ModuleConfig<object>][] = Object.entries(configSources).map(([path, m]) => [
  path,
  typeof m.default === 'function' ? m.default(app) : m.default,
])

/** Every component slot of a config: its routes' components, its toolbar item, its root piece. */
function slots(cfg: ModuleConfig<object>): [string, ComponentLoader | Component | undefined][] {
  const routes: RouteRecordRaw[] = [...(cfg.views ?? []), ...(cfg.pages ?? [])]
  return [
    ...routes.map((r): [string, ComponentLoader | Component | undefined] => [r.path, 'component' in r ? (r.component as Component) : undefined]),
    ['toolbar', cfg.toolbar?.component],
    ['index', cfg.index?.component],
  ]
}

const isComponent = (c: unknown) =>
  !!c && (typeof c === 'object' || typeof c === 'function') && ('render' in (c as object) || 'setup' in (c as object) || '__name' in (c as object))

describe('route completeness', () => {
  const all = configs.flatMap(([path, cfg]) => slots(cfg).map(([where, c]) => [path, where, c] as const)).filter(([, , c]) => c)

  it.each(all.filter(([, , c]) => isPendingView(c)))('%s %s: a page still to write has no file yet', (_, __, c) => {
    const file = (c as { pendingFile: string }).pendingFile
    expect(files.has(file), `${file} exists: import it in the config instead of naming it pending`).toBe(false)
  })

  it.each(all.filter(([, , c]) => !isPendingView(c)))('%s %s: loads a component', async (_, __, c) => {
    const comp = await loadComponent(c as ComponentLoader | Component)
    expect(isComponent(comp)).toBe(true)
    if (!isComponentLoader(c as ComponentLoader | Component)) expect(comp).toBe(c)
  })

  it('the message and tools views carry a title, not a label', () => {
    const view = (module: string, path: string) =>
      configs.find(([p]) => p === `/src/modules/${module}/config.ts`)![1].views!.find((v) => v.path === path)!
    expect(view('message', '/message/info').meta).toEqual({ title: '消息列表' })
    expect(view('tools', '/tools/uuid').meta).toEqual({ title: 'uuid' })
  })
})
