// Every console value in local storage goes through here: kept as JSON text, with an optional
// expiry time under "<key>_deadtime" (milliseconds since the epoch). Local storage is reached only
// through `area()`, for reading and writing alike.

export const suffix = '_deadtime'

/** A token with this much time or less left counts as expired, so it never runs out in flight. */
export const EXPIRY_MARGIN_MS = 2000

/** The page's local storage, or nothing where the page may not use it. */
function area(): Storage | undefined {
  try {
    return window.localStorage ?? undefined
  } catch {
    return undefined
  }
}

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
    return area()?.getItem(key) ?? null
  } catch {
    return null
  }
}

function drop(key: string): void {
  try {
    area()?.removeItem(key)
  } catch {
    // Nothing stored can be removed where storage cannot be reached.
  }
}

/**
 * Writes one key. A value that does not fit (the storage is full, or the value alone is larger
 * than it may hold) is not kept: the caller's copy in memory serves, and an older stored value is
 * removed so that it is never read back as if it were current.
 */
function write(key: string, text: string): boolean {
  const ls = area()
  if (!ls) return false
  try {
    ls.setItem(key, text)
    return true
  } catch (err) {
    console.warn(`[storage] "${key}" (${text.length} characters) is not kept in local storage: ${(err as Error)?.name ?? err}`)
    drop(key)
    return false
  }
}

export const storage = {
  suffix,

  get(key: string): any {
    return decode(raw(key))
  },

  info(): Record<string, any> {
    const out: Record<string, any> = {}
    const ls = area()
    if (!ls) return out
    for (let i = 0; i < ls.length; i++) {
      const k = ls.key(i)
      if (k !== null) out[k] = decode(ls.getItem(k))
    }
    return out
  },

  /** Stores the value (undefined: removes it); false when it could not be kept. */
  set(key: string, value: any, expires?: number): boolean {
    let kept = true
    if (value === undefined) drop(key)
    else kept = write(key, JSON.stringify(value))
    if (expires) write(key + suffix, JSON.stringify(Date.now() + expires * 1000))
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
      area()?.clear()
    } catch {
      // As in drop().
    }
  },
}

export default storage
