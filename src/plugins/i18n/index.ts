// Interface languages: the translation engine with the message table, keyed by the
// simplified-Chinese text of each message. The locale is fixed for the life of the page; the
// language switch changes it through a reload.
import { config } from '/@/config'
import { messages } from './messages'
import { createConsoleI18n } from './engine'

export { messages, createConsoleI18n }
export type { Locale, MessageTable } from './messages'
export { languages, storedLocale, switchLocale, LOCALE_KEY, DEFAULT_LOCALE } from './locale'

export const i18n = createConsoleI18n(config.i18n.locale)

/** Translation for code outside templates. */
export function t(key: string, values?: Record<string, unknown>): string {
  return values ? i18n.global.t(key, values) : i18n.global.t(key)
}
