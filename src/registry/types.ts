// The shape every module and plugin folder follows. A folder under src/modules/<name> or
// src/plugins/<name> holds `config.ts`, whose default export is a `ModuleConfigFn` (a function of
// the console app returning a `ModuleConfig`); directives live in `directives/<name>.ts` with the
// directive as default export; interface texts live in `texts.ts` (a group of `/@/utils/texts`).
// The start-up finds all three by their fixed paths and hands them to the registry.
import type { App, Component, Directive } from 'vue'
import type { RouteRecordRaw } from 'vue-router'
import type { MessageGroup } from '/@/utils/texts'

/** Loads a component on demand; the module's default export (or the module) is registered globally
 * under its own `name`. A glob's loaders (`import.meta.glob('./components/**\/*.vue')`) fit as they are. */
export type ComponentLoader = () => Promise<unknown>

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

/** A callback that runs once a token is present (at start with a stored token, or after sign-in). */
export type TokenCallback = () => unknown

/** Results handed from one start-up hook to the next. */
export interface LoadEvents {
  /** Registers a token callback and runs it at once when a token is stored (the base module's). */
  hasToken?: (callback?: TokenCallback) => Promise<void>
  [key: string]: unknown
}

export interface ModuleConfig<Options extends object = Record<string, unknown>> {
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
  install?(app: App, options?: Options): void
  /** Start-up hook: gets the results so far, returns an object merged into them. */
  onLoad?(events: LoadEvents): Promise<LoadEvents | void> | LoadEvents | void
  /** Settings the module's own code reads through `ModuleRegistry.config(name)`. */
  options?: Options
  toolbar?: ModuleToolbar
  index?: ModuleIndex
}

export type ModuleConfigFn<Options extends object = Record<string, unknown>> = (app: App) => ModuleConfig<Options>

export type ModuleType = 'modules' | 'plugins'

export interface ModuleRecord extends ModuleConfig<object> {
  name: string
  type: ModuleType
  value?: ModuleConfigFn<object> | ModuleConfig<object>
  /** Service instances found in the module (none in this console). */
  services: unknown[]
  directives: { name: string; value: Directive }[]
}

/** What the start-up finds in the tree, keyed "/src/<modules|plugins>/<name>/...". */
export interface RegistrySources {
  configs: Record<string, { default: ModuleConfigFn<object> | ModuleConfig<object> }>
  directives: Record<string, { default: Directive }>
  texts: Record<string, { default: MessageGroup }>
}

/** Identity helper so a config file gets its types checked. */
export function defineModuleConfig<Options extends object = Record<string, unknown>>(
  fn: ModuleConfigFn<Options>,
): ModuleConfigFn<Options> {
  return fn
}
