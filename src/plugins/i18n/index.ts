// Interface languages: the translation engine over the message table that the registry gathers
// from every module's and plugin's texts.ts, keyed by the simplified-Chinese text of each message.
// The locale is fixed for the life of the page; the language switch changes it through a reload.
import { config } from '/@/config'
import { ModuleRegistry } from '/@/registry'
import { createConsoleI18n, type ConsoleI18n } from './engine'

export { createConsoleI18n }
export type { Locale, MessageTable } from '/@/utils/texts'
export { storedLocale, switchLocale, LOCALE_KEY, DEFAULT_LOCALE } from './locale'

let engine: ConsoleI18n | undefined

/** This window's engine, made on first use from the registry's texts (filled at start). */
export function useConsoleI18n(): ConsoleI18n {
  return (engine ??= createConsoleI18n(config.i18n.locale, ModuleRegistry.messages()))
}

/** Translation for code outside templates, and for texts fixed while the configs are built. */
export function t(key: string, values?: Record<string, unknown>): string {
  const { global } = useConsoleI18n()
  return values ? global.t(key, values) : global.t(key)
}
