// The module registry: holds every module and plugin config with its directives and texts, orders
// and installs them, and runs their start-up hooks. The start-up fills it from the files it finds
// in the tree (src/bootstrap/sources.ts); nothing here looks upward by itself.
import type { App, Component } from 'vue'
import { global } from '/@/utils/global'
import { mergeGroups, type MessageGroup, type MessageTable } from '/@/utils/texts'
import type { ConsoleConfig } from '/@/config'
import type { LoadEvents, ModuleRecord, ModuleType, RegistrySources } from './types'

export * from './types'

/** Module folders; "recycle" and "task" have no config (their views come from server menus). */
export const MODULE_DIRS = ['base', 'demo', 'dict', 'helper', 'message', 'monitor', 'project', 'recycle', 'space', 'task', 'tools', 'user']

const PLUGIN_DIRS = [
  'crud', 'dev-tools', 'distpicker', 'echarts', 'editor-preview', 'editor-wang', 'element-ui',
  'excel', 'github', 'i18n', 'iconfont', 'tailwind', 'theme', 'upload', 'view',
]

/** The config and directive sources, in the order the registry reads them. */
export const SOURCE_ORDER: [ModuleType, string][] = [
  ...MODULE_DIRS.map((n): [ModuleType, string] => ['modules', n]),
  ...PLUGIN_DIRS.map((n): [ModuleType, string] => ['plugins', n]),
]

/** The message groups are merged in this order (a later group's text wins for a shared key);
 * groups it does not name follow alphabetically. */
export const TEXT_ORDER = [
  'base', 'demo', 'dict', 'helper', 'recycle', 'task', 'space', 'user',
  'crud', 'editor-wang', 'dev-tools', 'editor-preview', 'excel', 'theme', 'view', 'upload',
]

/** The groups in merge order. */
export function orderGroups(groups: readonly MessageGroup[]): MessageGroup[] {
  const rank = (g: MessageGroup) => {
    const i = TEXT_ORDER.indexOf(g.name)
    return i < 0 ? TEXT_ORDER.length : i
  }
  return [...groups].sort((a, b) => rank(a) - rank(b) || a.name.localeCompare(b.name))
}

export function createRegistry() {
  const list: ModuleRecord[] = []
  const texts: MessageGroup[] = []
  const req = Promise.resolve()
  let messages: MessageTable | undefined
  const registry = {
    list,
    /** The records as installed (sorted by order); empty before installation. */
    installed: [] as ModuleRecord[],
    /** The message groups of every module and plugin, in merge order. */
    texts,
    dirs: MODULE_DIRS,
    req,
    wait: () => req,
    get(name: string): ModuleRecord | undefined {
      return list.find((e) => e.name === name)
    },
    /** A record's options, or an empty object. */
    config<T extends object = Record<string, unknown>>(name: string): Partial<T> {
      return (registry.get(name)?.options ?? {}) as Partial<T>
    },
    add(record: ModuleRecord) {
      list.push(record)
    },
    addTexts(groups: readonly MessageGroup[]) {
      texts.splice(0, texts.length, ...orderGroups([...texts, ...groups]))
      messages = undefined
    },
    /** The message table of all the groups: one object per locale, keyed by the Chinese text. */
    messages(): MessageTable {
      return (messages ??= mergeGroups(texts))
    },
  }
  return registry
}

export type Registry = ReturnType<typeof createRegistry>

/** Fills the registry from config, directive and text files keyed "/src/<type>/<name>/...". */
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
  registry.addTexts(Object.values(sources.texts).map((m) => m.default))
}

/** The component a loaded module holds (its default export, or itself) and its registered name. */
function componentOf(mod: unknown): { name?: string; comp: Component } {
  const comp = ((mod as { default?: unknown } | null)?.default ?? mod) as Component & { name?: string; __name?: string }
  return { name: comp?.name ?? comp?.__name, comp }
}

/** Runs each record's start-up hook in order; a failing hook is logged and the next still runs. */
export function createEventLoop(list: readonly Pick<ModuleRecord, 'onLoad'>[]) {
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
      for (const d of rec.directives) app.directive(d.name, d.value)
      if (rec.ignore?.NProgress) config.ignore.NProgress = [...config.ignore.NProgress, ...rec.ignore.NProgress]
      if (rec.ignore?.token) config.ignore.token = [...config.ignore.token, ...rec.ignore.token]
    }
    for (const page of rec.pages ?? []) Object.assign(page, { isPage: true })
  }

  registry.installed = sorted
  global.setData('modules', sorted)
  return { list: sorted, eventLoop: createEventLoop(sorted), loadComponents: componentLoader(app, sorted) }
}

/** Starts loading the components of the enabled records and registers each under its own name as
 * it arrives. Started on the first call only: the start-up calls it when a route needs the modules'
 * components, so a window that shows only the sign-in page never loads them. Resolves once the
 * components of the named records (all records when none are named) have settled; the others go on
 * loading. A component that fails to load is logged and left out; the others are not affected. */
function componentLoader(app: App, sorted: readonly ModuleRecord[]): (names?: readonly string[]) => Promise<void> {
  let loads: Map<string, Promise<void>> | undefined
  const start = () =>
    new Map(
      sorted
        .filter((rec) => rec.enable !== false)
        .map((rec): [string, Promise<void>] => [
          rec.name,
          Promise.all(
            (rec.components ?? []).map((load) =>
              Promise.resolve()
                .then(load)
                .then((mod) => {
                  const { name, comp } = componentOf(mod)
                  if (name) app.component(name, comp)
                })
                .catch((err) => console.error(`[${rec.name}] component failed to load`, err)),
            ),
          ).then(() => undefined),
        ]),
    )
  return async (names) => {
    loads ??= start()
    const wanted = names ? names.map((n) => loads!.get(n)) : [...loads.values()]
    await Promise.all(wanted)
  }
}

/** The registry of this window. */
export const ModuleRegistry: Registry = createRegistry()
