import { beforeEach, describe, expect, it, vi } from 'vitest'
import { storage } from './storage'

beforeEach(() => localStorage.clear())

describe('storage', () => {
  it('keeps JSON, returns other text unchanged, removes on undefined', () => {
    storage.set('a', { x: [1] })
    expect(localStorage.getItem('a')).toBe('{"x":[1]}')
    expect(storage.get('a')).toEqual({ x: [1] })
    localStorage.setItem('b', 'plain text')
    expect(storage.get('b')).toBe('plain text')
    expect(storage.get('none')).toBeUndefined()
    storage.set('a', undefined)
    expect(localStorage.getItem('a')).toBeNull()
    expect(storage.info()).toEqual({ b: 'plain text' })
  })

  it('expiry under "_deadtime"; a later set without lifetime keeps it; remove drops both', () => {
    vi.useFakeTimers({ now: 10_000, toFake: ['Date'] })
    storage.set('token', 't', 60)
    expect(storage.getExpiration('token')).toBe(70_000)
    storage.set('token', 't2')
    expect(storage.getExpiration('token')).toBe(70_000)
    expect(storage.isExpired('token')).toBe(false)
    vi.setSystemTime(68_000)
    expect(storage.isExpired('token')).toBe(true)
    storage.remove('token')
    expect(localStorage.length).toBe(0)
    expect(storage.isExpired('token')).toBe(true)
    localStorage.setItem('x_deadtime', '"soon"')
    expect(storage.isExpired('x')).toBe(true)
    vi.useRealTimers()
  })
})

describe('storage limits', () => {
  it('a value that does not fit is skipped with a log line, and no older copy is left to be read back', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    storage.set('base.menuPerms', ['old'])
    // Six megabytes of permissions: more than local storage holds for one origin.
    const perms = Array.from({ length: 100_000 }, (_, i) => `base:sys:user:permission-${String(i).padStart(40, '0')}`)
    expect(JSON.stringify(perms).length).toBeGreaterThan(6_000_000)
    expect(() => storage.set('base.menuPerms', perms)).not.toThrow()
    expect(storage.set('base.menuPerms', perms)).toBe(false)
    expect(storage.get('base.menuPerms')).toBeUndefined()
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('"base.menuPerms"'))
    expect(storage.set('small', 1)).toBe(true)
    warn.mockRestore()
  })

  it('reads, writes, removes and clears through the one local storage the page has', () => {
    const held = new Map<string, string>()
    const fake = {
      getItem: (k: string) => held.get(k) ?? null,
      setItem: (k: string, v: string) => void held.set(k, v),
      removeItem: (k: string) => void held.delete(k),
      clear: () => held.clear(),
      key: (i: number) => [...held.keys()][i] ?? null,
      get length() {
        return held.size
      },
    }
    const swap = vi.spyOn(window, 'localStorage', 'get').mockReturnValue(fake as Storage)
    try {
      storage.set('a', 1, 60)
      storage.set('b', 2)
      expect([...held.keys()].sort()).toEqual(['a', 'a_deadtime', 'b'])
      storage.remove('a')
      expect([...held.keys()]).toEqual(['b'])
      storage.set('b', undefined)
      expect(held.size).toBe(0)
      storage.set('c', 3)
      storage.clearAll()
      expect(held.size).toBe(0)
    } finally {
      swap.mockRestore()
    }
  })
})
