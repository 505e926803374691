// The system configuration the operator imports, and the choice of a system: checks a pasted text
// and its list before they are kept, and the token pair that goes when the system changes. A token
// belongs to the server that issued it; kept across a change it would be sent to another server.
import { isSystemEntry, type SystemEntry } from '/@/service/system'

/** A configuration names a handful of servers; a text far larger is refused before any work on it
 * (decoding, deciphering and listing thousands of systems would hold the page). */
export const MAX_CONFIG_TEXT = 256 * 1024
export const MAX_SYSTEMS = 500

export interface KeyValueStore {
  get(key: string): any
  set(key: string, value: unknown): void
  remove(key: string): void
}

/** Why a pasted text is refused before deciphering, or undefined. */
export function refusedText(text: string): string | undefined {
  if (text.length > MAX_CONFIG_TEXT) return `系统配置过大：超过 ${MAX_CONFIG_TEXT / 1024} KB`
  return undefined
}

/** The entries the selector offers: systems other than test ones. */
export function shownSystems(list: unknown[]): SystemEntry[] {
  return list.filter(isSystemEntry).filter((e) => e.type !== 'test')
}

/** The system ids that more than one offered entry carries, as the selector keys them. */
export function duplicateIds(list: unknown[]): string[] {
  const seen = new Set<string>()
  const twice = new Set<string>()
  for (const e of shownSystems(list)) {
    const key = String(e.systemId)
    if (seen.has(key)) twice.add(key)
    seen.add(key)
  }
  return [...twice]
}

export function duplicatesMessage(ids: string[]): string {
  return `系统配置中有重复的系统编号：${ids.join('、')}`
}

/**
 * Why a deciphered list is refused, or undefined. A text that is not a JSON list is kept as it is:
 * the next start reports it. Two entries with one id would show one system's name while signing in
 * to the other's server.
 */
export function refusedList(plain: string): string | undefined {
  let list: unknown
  try {
    list = JSON.parse(plain)
  } catch {
    return undefined
  }
  if (!Array.isArray(list)) return undefined
  if (list.length > MAX_SYSTEMS) return `系统配置中的系统过多：${list.length} 个，最多 ${MAX_SYSTEMS} 个`
  const twice = duplicateIds(list)
  if (twice.length) return duplicatesMessage(twice)
  return undefined
}

/** Same system: the same id and the same server. */
function sameSystem(a: unknown, b: SystemEntry | undefined): boolean {
  return isSystemEntry(a) && !!b && a.systemId === b.systemId && a.value === b.value
}

/** The token pair and the record of the user it signed in: they belong to one server. */
export function dropTokenPair(storage: KeyValueStore): void {
  for (const key of ['token', 'refreshToken', 'userInfo']) storage.remove(key)
}

/** Keeps `entry` as the chosen system; the token pair goes unless the system stays the same. */
export function keepChosenSystem(entry: SystemEntry, storage: KeyValueStore): void {
  if (!sameSystem(storage.get('sys_info'), entry)) dropTokenPair(storage)
  storage.set('sys_info', entry)
}

/**
 * Before an imported list is kept: the system the next start will choose from it (the stored id
 * found again, else the first), and the token pair goes unless that is the same system on the same
 * server.
 */
export function keepImportedList(plain: string, storage: KeyValueStore): void {
  let list: unknown
  try {
    list = JSON.parse(plain)
  } catch {
    list = []
  }
  const systems = shownSystems(Array.isArray(list) ? list : [])
  const current = storage.get('sys_info')
  const next = current && typeof current === 'object' && 'systemId' in current ? systems.find((e) => e.systemId === current.systemId) : systems[0]
  if (!sameSystem(current, next)) dropTokenPair(storage)
  storage.set('sys_config', plain)
}
