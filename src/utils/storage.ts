/// <reference types="store" />
// Every console value in local storage goes through here: kept as JSON text, with an optional
// expiry time under "<key>_deadtime" (milliseconds since the epoch). Local storage is reached only
// through store.js, for reading and writing alike: its engine with the page's local storage alone,
// so a value is never quietly kept in a session or cookie store that the other windows do not see.
import engine from 'store/src/store-engine'
import localArea from 'store/storages/localStorage'

const store = engine.createStore([localArea], [])

export const suffix = '_deadtime'

/** A token with this much time or less left counts as expired, so it never runs out in flight. */
export const EXPIRY_MARGIN_MS = 2000

function drop(key: string): void {
  try {
    store.remove(key)
  } catch {
    // Nothing stored can be removed where storage cannot be reached.
  }
}

/**
 * Writes one key. A value that does not fit (the storage is full, or the value alone is larger
 * than it may hold) is not kept: the caller's copy in memory serves, and an older stored value is
 * removed so that it is never read back as if it were current.
 */
function write(key: string, value: unknown): boolean {
  try {
    store.set(key, value)
    return true
  } catch (err) {
    const size = JSON.stringify(value)?.length ?? 0
    console.warn(`[storage] "${key}" (${size} characters) is not kept in local storage: ${(err as Error)?.name ?? err}`)
    drop(key)
    return false
  }
}

export const storage = {
  suffix,

  get(key: string): any {
    try {
      return store.get(key)
    } catch {
      return undefined
    }
  },

  info(): Record<string, any> {
    const out: Record<string, any> = {}
    try {
      store.each((value: any, key: string) => {
        out[key] = value
      })
    } catch {
      // As in drop().
    }
    return out
  },

  /** Stores the value (undefined: removes it); false when it could not be kept. */
  set(key: string, value: any, expires?: number): boolean {
    let kept = true
    if (value === undefined) drop(key)
    else kept = write(key, value)
    if (expires) write(key + suffix, Date.now() + expires * 1000)
    return kept
  },

  isExpired(key: string): boolean {
    const deadline = storage.getExpiration(key)
    if (typeof deadline !== 'number' || !Number.isFinite(deadline)) return true
    return deadline - Date.now() <= EXPIRY_MARGIN_MS
  },

  getExpiration(key: string): number | undefined {
    const v = storage.get(key + suffix)
    return v === undefined || v === null ? undefined : Number(v)
  },

  remove(key: string): void {
    drop(key)
    storage.removeExpiration(key)
  },

  removeExpiration(key: string): void {
    drop(key + suffix)
  },

  clearAll(): void {
    try {
      store.clearAll()
    } catch {
      // As in drop().
    }
  },
}

export default storage
