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
