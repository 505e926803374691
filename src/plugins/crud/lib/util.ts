// Small rules the whole library shares.
import mitt from 'mitt'
import { browser, watchResize } from '/@/utils/browser'

/** "No value": undefined, null or an empty text. */
export function isEmptyValue(v: unknown): boolean {
  return v === undefined || v === null || v === ''
}

/** The library-wide events: "resize" (the window changed size). */
export const libraryEvents = mitt<{ resize: void }>()

/** The screen state the library reads: its class and whether it is narrow. */
export const screen = browser

let listening = false
/** Keeps the screen state current and passes every window resize on as the library's "resize". */
export function listenResize(): void {
  if (listening || typeof window === 'undefined') return
  listening = true
  watchResize()
  window.addEventListener('resize', () => libraryEvents.emit('resize'))
}

/**
 * The plugins that take effect: two with the same function name count once, the later one winning
 * at its own place. The helper set names its plugins after their kind, so a page's own
 * `Form.setFocus("x")` replaces the configured one while plugins of other kinds stay.
 */
export function effectivePlugins<T extends (...args: any[]) => any>(...lists: (T[] | undefined)[]): T[] {
  const all = lists.flatMap((l) => (Array.isArray(l) ? l.filter((p) => typeof p === 'function') : []))
  return all.filter((p, i) => !all.slice(i + 1).some((q) => q.name === p.name))
}

/** Names a plugin function (the name decides which plugins replace each other). */
export function namedPlugin<T extends (...args: any[]) => any>(name: string, fn: T): T {
  Object.defineProperty(fn, 'name', { value: name })
  return fn
}

/** A text as CSS length: numbers are pixels. */
export function toLength(v: unknown): string | undefined {
  if (v === undefined || v === null || v === '') return undefined
  return typeof v === 'number' || /^\d+(\.\d+)?$/.test(String(v)) ? `${v}px` : String(v)
}

/** The error's message, for the operator. */
export function errorMessage(err: unknown): string {
  if (err && typeof err === 'object' && 'message' in err) return String((err as any).message)
  return String(err ?? '')
}
