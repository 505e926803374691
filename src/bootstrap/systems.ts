// The list of systems the operator imported, and the one chosen: read at start, before anything
// sends a request.
import { ElMessage } from 'element-plus'
import { storage } from '/@/utils/storage'
import { isSystemEntry, type SystemEntry } from '/@/service/system'

export interface LoadSystemsResult {
  /** The usable systems; undefined when there are none (the sign-in page then asks for some). */
  sysConfig?: SystemEntry[]
  chosen?: SystemEntry
}

function parseList(raw: unknown): unknown[] | null {
  let value = raw
  if (typeof value === 'string') {
    try {
      value = JSON.parse(value)
    } catch {
      return null
    }
  }
  return Array.isArray(value) ? value : null
}

export function loadSystems(notify: (message: string) => void = (m) => ElMessage.error(m)): LoadSystemsResult {
  // None imported yet is the normal first state: the sign-in page asks for one, without an error.
  if (localStorage.getItem('sys_config') === null) return {}
  const list = parseList(storage.get('sys_config'))
  if (!list) {
    notify('系统配置加载失败')
    return {}
  }
  // Entries that are not systems (no text `value`) are skipped rather than stopping start-up.
  const systems = list.filter(isSystemEntry).filter((e) => e.type !== 'test')
  if (list.length === 0) return {}

  const current = storage.get('sys_info')
  let chosen: SystemEntry | undefined
  if (current && typeof current === 'object' && 'systemId' in current) {
    chosen = systems.find((e) => e.systemId === current.systemId)
  } else {
    chosen = systems[0]
  }
  if (chosen) storage.set('sys_info', chosen)
  else storage.remove('sys_info')
  return { sysConfig: systems, chosen }
}
