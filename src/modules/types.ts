// The shape every module and plugin folder follows. A folder under src/modules/<name> or
// src/plugins/<name> holds `config.ts`, whose default export is a `ModuleConfigFn` (a function of
// the console app returning a `ModuleConfig`); directives live in `directives/<name>.ts` with the
// directive as default export. The registry finds both by their fixed paths.
import type { App, Component, Directive } from 'vue'
import type { RouteRecordRaw } from 'vue-router'

/** Loads a component on demand; the module's default export (or the module) is registered globally
 * under its own `name`. */
export type ComponentLoader = () => Promise<Component | { default: Component }>

export interface ModuleIgnore {
  /** Request path patterns that start no progress bar. */
  NProgress?: string[]
  /** Route paths that may be shown without a token. */
  token?: string[]
}

export interface ModuleToolbar {
  component: ComponentLoader | Component
  order?: number
  /** Shown on small screens (default true). */
  h5?: boolean
  /** Shown on large screens (default true). */
  pc?: boolean
}

export interface ModuleIndex {
  component: ComponentLoader | Component
  order?: number
}

/** Results handed from one start-up hook to the next. */
export type LoadEvents = Record<string, any>

export interface ModuleConfig {
  /** Installation order: higher first; missing or 0 counts as 0. */
  order?: number
  /** Only `false` disables the record. */
  enable?: boolean
  /** Shown by the plugin list. */
  label?: string
  description?: string
  author?: string
  version?: string
  updateTime?: string
  doc?: string
  ignore?: ModuleIgnore
  components?: ComponentLoader[]
  /** Routes shown inside the main layout. */
  views?: RouteRecordRaw[]
  /** Routes shown as whole pages (marked `isPage` at installation). */
  pages?: RouteRecordRaw[]
  /** Called once at installation with the app and the record's `options`. */
  install?: (app: App, options?: any) => void
  /** Start-up hook: gets the results so far, returns an object merged into them. */
  onLoad?: (events: LoadEvents) => Promise<LoadEvents | void> | LoadEvents | void
  /** Settings the module's own code reads through `ModuleRegistry.config(name)`. */
  options?: Record<string, any>
  toolbar?: ModuleToolbar
  index?: ModuleIndex
  [key: string]: any
}

export type ModuleConfigFn = (app: App) => ModuleConfig

export type ModuleType = 'modules' | 'plugins'

export interface ModuleRecord extends ModuleConfig {
  name: string
  type: ModuleType
  value?: ModuleConfigFn | ModuleConfig
  services: { path: string; value: any }[]
  directives: { name: string; value: Directive }[]
}

/** Identity helper so a config file gets its types checked. */
export function defineModuleConfig(fn: ModuleConfigFn): ModuleConfigFn {
  return fn
}
