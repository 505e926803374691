// The monitoring report's option lists (a value as a tag with its label and colour) and the texts
// of its joined columns.
import { t } from '/#/i18n'

export interface TagOption {
  label: string
  value: string
  type: 'primary' | 'success' | 'warning' | 'danger' | 'info'
}

export const PLATFORMS: readonly TagOption[] = [
  { label: 'APP', value: 'app', type: 'primary' },
  { label: 'H5', value: 'h5', type: 'primary' },
  { label: 'Web', value: 'web', type: 'primary' },
]

export const LOG_TYPES: readonly TagOption[] = [
  { label: '行为', value: 'behavior', type: 'success' },
  { label: '性能', value: 'performance', type: 'warning' },
  { label: '错误', value: 'error', type: 'danger' },
  { label: '接口', value: 'api', type: 'primary' },
]

export const LOG_LEVELS: readonly TagOption[] = [
  { label: 'INFO', value: 'info', type: 'info' },
  { label: 'WARN', value: 'warn', type: 'warning' },
  { label: 'ERROR', value: 'error', type: 'danger' },
  { label: 'FATAL', value: 'fatal', type: 'danger' },
]

export const ENVIRONMENTS: readonly TagOption[] = [
  { label: '开发', value: 'development', type: 'primary' },
  { label: '预发', value: 'staging', type: 'warning' },
  { label: '正式', value: 'production', type: 'danger' },
]

/** The list with its labels in the interface language. */
export function translated(list: readonly TagOption[]): TagOption[] {
  return list.map((o) => ({ ...o, label: t(o.label) }))
}

const blank = (v: unknown) => v === undefined || v === null || v === ''

/** A name and its version as one text: "Windows 10"; a name without a version keeps the blank
 * ("Windows "); nothing without a name. */
export function withVersion(name: unknown, version: unknown): string {
  if (blank(name)) return ''
  return `${String(name)} ${blank(version) ? '' : String(version)}`
}
