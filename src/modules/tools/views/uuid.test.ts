import { afterEach, describe, expect, it, vi } from 'vitest'
import { newUuid, uuidTime } from './uuid'

describe('UUID tool', () => {
  afterEach(() => vi.useRealTimers())

  it('makes version 7 identifiers that increase within one millisecond and carry its time', () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-12-17T12:00:00.123Z'))
    const ids = Array.from({ length: 500 }, newUuid)
    expect(new Set(ids).size).toBe(ids.length)
    expect([...ids].sort()).toEqual(ids)
    for (const id of ids) {
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
      expect(uuidTime(id)).toBe(Date.parse('2026-12-17T12:00:00.123Z'))
    }
    vi.setSystemTime(new Date('2026-12-17T12:00:00.124Z'))
    expect(newUuid() > ids.at(-1)!).toBe(true)
  })
})
