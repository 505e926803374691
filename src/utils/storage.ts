// Every console value in local storage goes through here: kept as JSON text, with an optional
// expiry time under "<key>_deadtime" (milliseconds since the epoch).
import store from 'store'

export const suffix = '_deadtime'

/** A token with this much time or less left counts as expired, so it never runs out in flight. */
export const EXPIRY_MARGIN_MS = 2000

function decode(text: string | null): any {
  if (text === null) return undefined
  try {
    return JSON.parse(text)
  } catch {
    return text
  }
}

function raw(key: string): string | null {
  try {
    return window.localStorage.getItem(key)
  } catch {
    return null
  }
}

export const storage = {
  suffix,

  get(key: string): any {
    return decode(raw(key))
  },

  info(): Record<string, any> {
    const out: Record<string, any> = {}
    const ls = window.localStorage
    for (let i = 0; i < ls.length; i++) {
      const k = ls.key(i)
      if (k !== null) out[k] = decode(ls.getItem(k))
    }
    return out
  },

  set(key: string, value: any, expires?: number): void {
    if (value === undefined) {
      store.remove(key)
    } else {
      window.localStorage.setItem(key, JSON.stringify(value))
    }
    if (expires) {
      window.localStorage.setItem(key + suffix, JSON.stringify(Date.now() + expires * 1000))
    }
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
    store.remove(key)
    storage.removeExpiration(key)
  },

  removeExpiration(key: string): void {
    store.remove(key + suffix)
  },

  clearAll(): void {
    store.clearAll()
  },
}

export default storage
