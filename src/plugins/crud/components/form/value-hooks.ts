// Value hooks of form items: conversions between the server's form of a value and the input's, run
// with "bind" when a form is filled and with "submit" on the copy that is sent. Pages add their own
// with `registerFormHook`.
import { isEqual } from 'lodash-es'

export type HookMethod = 'bind' | 'submit'

export interface HookContext {
  /** The values the hook works on (on submit: the copy that will be sent). */
  form: Record<string, any>
  method: HookMethod
  prop: string
  /** Per opening of the form: what a hook noted at "bind" for its field. */
  memo: Map<string, any>
}

export type HookFn = (value: any, ctx: HookContext) => any

export type HookEntry = string | HookFn
export type HookConfig =
  | HookEntry
  | HookEntry[]
  | { bind?: HookEntry | HookEntry[]; submit?: HookEntry | HookEntry[]; reset?: (prop: string) => string[] }

const isEmpty = (v: unknown) => v === undefined || v === null || v === ''

function toBool(v: unknown): boolean {
  if (typeof v === 'string') return !['', '0', 'false'].includes(v.trim().toLowerCase())
  return Boolean(v)
}

function eachOrOne(v: unknown, fn: (x: any) => any): any {
  if (isEmpty(v)) return v
  return Array.isArray(v) ? v.map(fn) : fn(v)
}

function split(v: unknown): any {
  if (Array.isArray(v)) return v
  if (typeof v === 'string') return v.split(',').filter((x) => x !== '')
  if (typeof v === 'number' || typeof v === 'boolean') return [v]
  return []
}

function join(v: unknown): any {
  return Array.isArray(v) ? v.join(',') : v
}

const capital = (s: string) => s.charAt(0).toUpperCase() + s.slice(1)

/**
 * "json": a text is parsed, an empty value becomes {}, any other value (already a record or list)
 * stays; text that does not parse stays as it is. On submit a value the operator did not change goes
 * back exactly as it came; a changed one goes as JSON text when the server gave text (or nothing),
 * and as it is when the server gave a record or list.
 */
const json: HookFn = (value, { method, prop, memo }) => {
  const key = 'json:' + prop
  if (method === 'bind') {
    let parsed: any = value
    if (isEmpty(value)) parsed = {}
    else if (typeof value === 'string') {
      try {
        parsed = JSON.parse(value)
      } catch {
        parsed = value
      }
    }
    memo.set(key, { raw: value, parsed: structuredCloneSafe(parsed) })
    return parsed
  }
  const noted = memo.get(key)
  if (noted && isEqual(value, noted.parsed)) return noted.raw
  if (typeof value === 'string' || value === undefined) return value
  const rawWasValue = noted && !isEmpty(noted.raw) && typeof noted.raw === 'object'
  return rawWasValue ? value : JSON.stringify(value)
}

function structuredCloneSafe<T>(v: T): T {
  try {
    return JSON.parse(JSON.stringify(v)) as T
  } catch {
    return v
  }
}

const registry: Record<string, HookFn> = {
  number: (v) => eachOrOne(v, (x) => (isEmpty(x) ? x : Number(x))),
  string: (v) => eachOrOne(v, (x) => (isEmpty(x) ? x : String(x))),
  split,
  join,
  boolean: (v) => toBool(v),
  booleanNumber: (v) => (toBool(v) ? 1 : 0),
  datetimeRange: (v, { form, method, prop }) => {
    const start = 'start' + capital(prop)
    const end = 'end' + capital(prop)
    if (method === 'bind') {
      return isEmpty(form[start]) && isEmpty(form[end]) ? undefined : [form[start], form[end]]
    }
    const pair = Array.isArray(v) ? v : []
    form[start] = pair[0]
    form[end] = pair[1]
    return undefined
  },
  splitJoin: (v, { method }) => (method === 'bind' ? split(v) : join(v)),
  json,
  empty: (v) => (v === '' || (Array.isArray(v) && v.length === 0) ? undefined : v),
}

/** Adds (or replaces) a named value hook. */
export function registerFormHook(name: string, fn: HookFn): void {
  registry[name] = fn
}

export function formHook(name: string): HookFn | undefined {
  return registry[name]
}

function entriesFor(hook: HookConfig, method: HookMethod): HookEntry[] {
  if (typeof hook === 'string' || typeof hook === 'function') return [hook]
  if (Array.isArray(hook)) return hook
  if (hook && typeof hook === 'object') {
    const own = hook[method]
    if (own === undefined) return []
    return Array.isArray(own) ? own : [own]
  }
  return []
}

/** Runs an item's hooks for a method on `form[prop]` and writes the result back. */
export function runHooks(hook: HookConfig | undefined, method: HookMethod, prop: string, form: Record<string, any>, memo: Map<string, any>): void {
  if (hook === undefined || hook === null || !prop) return
  if (typeof hook !== 'string' && typeof hook !== 'function' && typeof hook !== 'object') {
    console.error(`[hook] ${String(hook)} format error`)
    return
  }
  for (const entry of entriesFor(hook, method)) {
    let fn: HookFn | undefined
    if (typeof entry === 'function') fn = entry
    else if (typeof entry === 'string') {
      fn = registry[entry]
      if (!fn) console.error(`[hook] ${entry} is not found`)
    } else console.error(`[hook] ${String(entry)} format error`)
    if (fn) form[prop] = fn(form[prop], { form, method, prop, memo })
  }
  // On submit a hook that leaves nothing takes its field out of what is sent (a hook that spreads
  // its value over other fields, for example).
  if (method === 'submit' && form[prop] === undefined) delete form[prop]
}

/** The further fields an item's hook names for clearing when a search bar is reset. */
export function resetFields(hook: HookConfig | undefined, prop: string): string[] {
  if (hook && typeof hook === 'object' && !Array.isArray(hook) && typeof hook.reset === 'function') {
    const out = hook.reset(prop)
    return Array.isArray(out) ? out.filter((x) => typeof x === 'string') : []
  }
  return []
}
