// Texts fixed while the configs are built (labels, preload lines) are translated here, from the
// message table of the i18n plugin when it is present; a missing message reads as its key.
import { config } from '/@/config'

type Table = Record<string, Record<string, unknown>>

// Optional: the console still builds and runs before the languages plugin is in the tree.
const found = import.meta.glob('/src/plugins/i18n/index.ts', { eager: true }) as Record<string, any>
const plugin: any = Object.values(found)[0]

export function messageTable(): Table | undefined {
  return plugin?.messages
}

export function configT(key: string, locale: string = config.i18n.locale): string {
  const msg = messageTable()?.[locale]?.[key] ?? messageTable()?.['zh-cn']?.[key]
  return typeof msg === 'string' ? msg : key
}

/** Translation for code outside components; the i18n plugin's `t` once it has landed. */
export function t(key: string, values?: Record<string, unknown>): string {
  if (typeof plugin?.t === 'function') return plugin.t(key, values)
  if (!values) return configT(key)
  return configT(key).replace(/\{(\w+)\}/g, (_, k) => (k in values ? String(values[k]) : `{${k}}`))
}

export function hasI18nPlugin(): boolean {
  return !!plugin
}
