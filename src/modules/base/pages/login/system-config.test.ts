// The imported system configuration and the chosen system: oversized texts and lists and duplicate
// ids are refused with a message; the token pair goes whenever the system it belongs to changes.
import { describe, expect, it } from 'vitest'
import { MAX_CONFIG_TEXT, MAX_SYSTEMS, keepChosenSystem, keepImportedList, refusedList, refusedText } from './system-config'

const A = { systemId: 1, label: '甲', value: 'https://a.test', type: 'prod' }
const B = { systemId: 2, label: '乙', value: 'https://b.test', type: 'prod' }

/** Local storage as the console's helper keeps it, with a signed-in pair for system A. */
function signedIn(sysInfo: unknown) {
  const data = new Map<string, unknown>([
    ['token', 't'],
    ['refreshToken', 'r'],
    ['userInfo', { name: 'admin' }],
    ['username', 'admin'],
  ])
  if (sysInfo !== undefined) data.set('sys_info', sysInfo)
  return {
    data,
    get: (k: string) => data.get(k),
    set: (k: string, v: unknown) => void data.set(k, v),
    remove: (k: string) => void data.delete(k),
  }
}

describe('importing a system configuration', () => {
  it('a text beyond the bound is refused before any work on it', () => {
    expect(refusedText('x'.repeat(MAX_CONFIG_TEXT))).toBeUndefined()
    expect(refusedText('x'.repeat(6 * 1024 * 1024))).toMatch(/^系统配置过大/)
  })

  it.each([
    ['two systems', [A, B], undefined],
    ['the same id twice', [A, { ...B, systemId: 1 }], '系统配置中有重复的系统编号：1'],
    ['an id as number and as text', [A, { ...B, systemId: '1' }], '系统配置中有重复的系统编号：1'],
    ['a test entry sharing an id (never offered)', [A, { ...B, systemId: 1, type: 'test' }], undefined],
    ['3,000 entries', Array.from({ length: 3000 }, (_, i) => ({ ...A, systemId: i })), `系统配置中的系统过多：3000 个，最多 ${MAX_SYSTEMS} 个`],
    ['the most entries allowed', Array.from({ length: MAX_SYSTEMS }, (_, i) => ({ ...A, systemId: i })), undefined],
    ['a text that is not a list (the next start reports it)', 'not json', undefined],
  ])('%s', (_name, list, message) => {
    expect(refusedList(typeof list === 'string' ? list : JSON.stringify(list))).toBe(message)
  })
})

describe('the token pair follows the chosen system', () => {
  it.each([
    ['another system', false, B],
    ['the same id on another server', false, { ...A, value: 'https://evil.test' }],
    ['the same system again', true, { ...A }],
  ])('choosing %s: the pair stays %s', (_name, stays, entry) => {
    const storage = signedIn(A)
    keepChosenSystem(entry, storage)
    expect(storage.data.get('sys_info')).toEqual(entry)
    expect(storage.data.has('token')).toBe(stays)
    expect(storage.data.has('refreshToken')).toBe(stays)
    expect(storage.data.has('userInfo')).toBe(stays)
    expect(storage.data.get('username')).toBe('admin')
  })

  it('choosing a system when none was chosen drops a pair left behind', () => {
    const storage = signedIn(undefined)
    keepChosenSystem(A, storage)
    expect(storage.data.has('token')).toBe(false)
  })

  it.each([
    ['keeps the chosen system where it was', true, [B, A]],
    ['gives the chosen id another server', false, [{ ...A, value: 'https://evil.test' }]],
    ['no longer holds the chosen system', false, [B]],
    ['holds the chosen id only as a test entry', false, [{ ...A, type: 'test' }, B]],
  ])('an imported list that %s: the pair stays %s', (_name, stays, list) => {
    const storage = signedIn(A)
    keepImportedList(JSON.stringify(list), storage)
    expect(storage.data.get('sys_config')).toBe(JSON.stringify(list))
    expect(storage.data.has('token')).toBe(stays)
    expect(storage.data.has('refreshToken')).toBe(stays)
  })
})
