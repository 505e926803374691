// The translation engine over a message table.
import { createI18n } from 'vue-i18n'
import type { MessageTable } from '/@/utils/texts'

export const FALLBACK_LOCALE = 'zh-cn'

/**
 * A translation engine for a locale. A key that the locale lacks is looked up in "zh-cn"; a key
 * missing there too is shown as it stands (its placeholders filled), which is its
 * simplified-Chinese text.
 */
export function createConsoleI18n(locale: string, messages: MessageTable) {
  return createI18n({
    legacy: false,
    globalInjection: true,
    locale,
    fallbackLocale: FALLBACK_LOCALE,
    messages,
    // Untranslated texts are expected (server data, names); keep the console log quiet.
    missingWarn: false,
    fallbackWarn: false,
    // A key the table lacks is still its own message: its placeholders are filled in.
    fallbackFormat: true,
    warnHtmlMessage: false,
  })
}

export type ConsoleI18n = ReturnType<typeof createConsoleI18n>
