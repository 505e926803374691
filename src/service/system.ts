// The chosen system: its server root is where every console request and token goes.
import { storage } from '/@/utils/storage'

export interface SystemEntry {
  systemId: string | number
  label: string
  value: string
  type?: string
}

export function isSystemEntry(e: unknown): e is SystemEntry {
  return !!e && typeof e === 'object' && !Array.isArray(e) && typeof (e as any).value === 'string'
}

/** The server root of the system in "sys_info", read now (never cached, so a choice made during
 * start-up is what the next request uses). */
export function currentBaseUrl(): string {
  const info = storage.get('sys_info')
  return isSystemEntry(info) ? info.value.replace(/\/+$/, '') : ''
}

export function isAbsoluteUrl(url: string): boolean {
  return /^https?:\/\//i.test(url)
}

function originOf(url: string): string | null {
  try {
    return new URL(url, window.location.href).origin
  } catch {
    return null
  }
}

/** True when a request to `url` goes to the chosen system's server. */
export function targetsChosenServer(url: string, baseUrl: string = currentBaseUrl()): boolean {
  if (!isAbsoluteUrl(url)) return true
  const target = originOf(url)
  const base = baseUrl ? originOf(baseUrl) : originOf(window.location.href)
  return target !== null && target === base
}
