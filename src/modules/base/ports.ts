// What the base module's sign-in, navigation and layout pieces need from the rest of the console
// (stores, storage, start-up gate, shell windows). The console wires the real ones once at start
// with `provideBasePorts`; tests hand in fakes the same way.

export interface StoragePort {
  get(key: string): any
  set(key: string, value: any, expires?: number): void
  remove(key: string): void
  isExpired(key: string): boolean
}

export interface TokenPair {
  token: string
  expire: number
  refreshToken: string
  refreshExpire: number
}

export interface UserPort {
  token: string
  info: Record<string, any> | null | undefined
  setToken(pair: TokenPair): void
  get(): Promise<any>
  clear(): void
  logout(): unknown
}

export interface AppPort {
  info: { menu: { isGroup: boolean; list?: any[] }; router: { transition?: string; mode?: string } }
  isFold: boolean
  isFull: boolean
  fold(value?: boolean): void
  setFull(value: boolean): void
  events: { hasToken: Array<() => unknown> }
}

export interface LoadingPort {
  wait(): Promise<unknown>
  close(): void
}

export interface ModuleRoutesPort {
  name: string
  enable?: boolean
  views?: any[]
  pages?: any[]
  toolbar?: { component: any; order?: number; h5?: boolean; pc?: boolean }
}

export interface BusPort {
  on(type: string, handler: (e?: any) => void): void
  off(type: string, handler?: (e?: any) => void): void
  emit(type: string, e?: any): void
}

export interface WindowOptions {
  label?: string
  url?: string
  closeLabel?: string
  [key: string]: unknown
}

export interface BasePorts {
  storage: StoragePort
  useUserStore: () => UserPort
  useAppStore: () => AppPort
  /** The service root (the catalogue's service tree). */
  service: () => any
  loading: LoadingPort
  /** The registry's records (views, pages, toolbar items), in registry order. */
  modules: () => ModuleRoutesPort[]
  /** Route paths that may be shown without a token (the merged `ignore.token` lists). */
  tokenFree: () => string[]
  /** The configuration's built-in menu list (empty: menus come from the server). */
  menuList: () => any[]
  /** "history", or anything else for hash addresses. */
  routerMode: () => string
  /** Interface-language translation keyed by the simplified-Chinese text. */
  t: (key: string, values?: Record<string, unknown>) => string
  bus: BusPort
  /** The screen description; `isMini` for narrow screens and touch devices. */
  browser: { isMini: boolean; width?: number }
  /** Opens a console window (and closes `closeLabel` once it exists). */
  openWindow: (options: WindowOptions) => Promise<unknown>
  /** Sets a key of the shell's store and saves it. */
  shellStoreSet: (key: string, value: unknown) => Promise<unknown>
  /** Reloads the window. */
  reload: () => void
}

function missing(name: string): never {
  throw new Error(`base: "${name}" is not wired`)
}

const defaults: BasePorts = {
  storage: {
    get: () => missing('storage'),
    set: () => missing('storage'),
    remove: () => missing('storage'),
    isExpired: () => missing('storage'),
  },
  useUserStore: () => missing('useUserStore'),
  useAppStore: () => missing('useAppStore'),
  service: () => missing('service'),
  loading: { wait: () => Promise.resolve(), close: () => {} },
  modules: () => [],
  tokenFree: () => [],
  menuList: () => [],
  routerMode: () => 'history',
  t: (key, values) =>
    values ? key.replace(/\{(\w+)\}/g, (m, k) => (k in values ? String(values[k]) : m)) : key,
  bus: { on: () => {}, off: () => {}, emit: () => {} },
  browser: { isMini: false },
  openWindow: () => Promise.reject(new Error('no shell')),
  shellStoreSet: () => Promise.reject(new Error('no shell')),
  reload: () => window.location.reload(),
}

const ports: BasePorts = { ...defaults }

export function provideBasePorts(patch: Partial<BasePorts>): void {
  Object.assign(ports, patch)
}

/** Puts every port back to its default (for tests). */
export function resetBasePorts(): void {
  Object.assign(ports, defaults)
}

export function usePorts(): BasePorts {
  return ports
}
