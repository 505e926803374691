// The module registry: finds every module and plugin config, orders and installs them, and runs
// their start-up hooks.
import type { App, Component, Directive } from 'vue'
import { global } from '/@/utils/global'
import type { ConsoleConfig } from '/@/config'
import type { LoadEvents, ModuleConfig, ModuleConfigFn, ModuleRecord, ModuleType } from './types'

/** Module folders; "recycle" and "task" have no config (their views come from server menus). */
export const MODULE_DIRS = ['base', 'demo', 'dict', 'helper', 'message', 'monitor', 'project', 'recycle', 'space', 'task', 'tools', 'user']

/** The config and directive sources, in the order the registry reads them. */
export const SOURCE_ORDER: [ModuleType, string][] = [
  ['modules', 'base'],
  ['modules', 'demo'],
  ['modules', 'dict'],
  ['modules', 'helper'],
  ['modules', 'message'],
  ['modules', 'monitor'],
  ['modules', 'project'],
  ['modules', 'space'],
  ['modules', 'tools'],
  ['modules', 'user'],
  ...(
    [
      'crud', 'dev-tools', 'distpicker', 'echarts', 'editor-preview', 'editor-wang', 'element-ui',
      'excel', 'github', 'i18n', 'iconfont', 'tailwind', 'theme', 'upload', 'view',
    ] as const
  ).map((n): [ModuleType, string] => ['plugins', n]),
]

export interface RegistrySources {
  configs: Record<string, { default: ModuleConfigFn | ModuleConfig }>
  directives: Record<string, { default: Directive }>
}

export function createRegistry() {
  const list: ModuleRecord[] = []
  const req = Promise.resolve()
  const registry = {
    list,
    dirs: MODULE_DIRS,
    req,
    wait: () => req,
    get(name: string): ModuleRecord | undefined {
      return list.find((e) => e.name === name)
    },
    config(name: string): Record<string, any> {
      return registry.get(name)?.options ?? {}
    },
    add(record: ModuleRecord) {
      list.push(record)
    },
  }
  return registry
}

export type Registry = ReturnType<typeof createRegistry>

/** Fills the registry from config and directive files keyed "/src/<type>/<name>/...". */
export function fillRegistry(registry: Registry, sources: RegistrySources): void {
  const recordOf = (type: ModuleType, name: string): ModuleRecord => {
    let rec = registry.get(name)
    if (!rec) {
      rec = { name, type, value: undefined, services: [], directives: [] }
      registry.add(rec)
    }
    return rec
  }
  for (const [type, name] of SOURCE_ORDER) {
    const prefix = `/src/${type}/${name}/`
    const cfg = sources.configs[prefix + 'config.ts']
    if (cfg) recordOf(type, name).value = cfg.default
    const dirs = Object.keys(sources.directives)
      .filter((p) => p.startsWith(prefix + 'directives/'))
      .sort()
    for (const p of dirs) {
      const file = p.slice(p.lastIndexOf('/') + 1).replace(/\.[^.]+$/, '')
      recordOf(type, name).directives.push({ name: file, value: sources.directives[p].default })
    }
  }
}

function componentName(mod: any): { name?: string; comp: Component } {
  const comp = mod?.default ?? mod
  return { name: comp?.name ?? comp?.__name, comp }
}

/** Runs each record's start-up hook in order; a failing hook is logged and the next still runs. */
export function createEventLoop(list: ModuleRecord[]) {
  return async function eventLoop(): Promise<LoadEvents> {
    const events: LoadEvents = {}
    for (const rec of list) {
      if (!rec.onLoad) continue
      try {
        const out = await rec.onLoad(events)
        if (out && typeof out === 'object') Object.assign(events, out)
      } catch (err) {
        console.error('[Loading] Error: ', err)
      }
    }
    return events
  }
}

/** Applies the configs, orders the records and installs the enabled ones. */
export function installModules(app: App, registry: Registry, config: ConsoleConfig) {
  for (const rec of registry.list) {
    const cfg = (typeof rec.value === 'function' ? rec.value(app) : rec.value) ?? {}
    Object.assign(rec, cfg)
    rec.order = cfg.order || 0
  }

  // Array.prototype.sort is stable: equal orders keep their source order.
  const sorted = [...registry.list].sort((a, b) => (b.order ?? 0) - (a.order ?? 0))

  for (const rec of sorted) {
    if (rec.enable !== false) {
      rec.install?.(app, rec.options)
      for (const load of rec.components ?? []) {
        Promise.resolve()
          .then(load)
          .then((mod) => {
            const { name, comp } = componentName(mod)
            if (name) app.component(name, comp)
          })
          .catch((err) => console.error(`[${rec.name}] component failed to load`, err))
      }
      for (const d of rec.directives) app.directive(d.name, d.value)
      if (rec.ignore?.NProgress) config.ignore.NProgress = [...config.ignore.NProgress, ...rec.ignore.NProgress]
      if (rec.ignore?.token) config.ignore.token = [...config.ignore.token, ...rec.ignore.token]
    }
    for (const page of rec.pages ?? []) (page as any).isPage = true
  }

  global.setData('modules', sorted)
  return { list: sorted, eventLoop: createEventLoop(sorted) }
}

/** The registry of this window, filled from the config files found in the tree. */
export const ModuleRegistry: Registry = createRegistry()

fillRegistry(ModuleRegistry, {
  configs: import.meta.glob(['/src/modules/*/config.ts', '/src/plugins/*/config.ts'], { eager: true }) as RegistrySources['configs'],
  directives: import.meta.glob('/src/modules/*/directives/*.ts', { eager: true }) as RegistrySources['directives'],
})
