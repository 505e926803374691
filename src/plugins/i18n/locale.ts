// The interface locales, the stored choice and the language switch's action.
import { storage } from '/@/utils/storage'
import type { Locale } from '/@/utils/texts'
import { LOCALE_KEY } from '/@/config/locale'

export { LOCALE_KEY, DEFAULT_LOCALE, storedLocale } from '/@/config/locale'

/** The switch's rows: each language is labelled in its own words, so nothing here is translated. */
export const languages: readonly { label: string; value: Locale }[] = [
  { label: '中文', value: 'zh-cn' },
  { label: '繁体中文', value: 'zh-tw' },
  { label: 'English', value: 'en' },
]

/**
 * Stores the chosen locale and reloads the page, even when it is the current one: everything
 * that depends on the language is rebuilt by the reload.
 */
export function switchLocale(value: string, reload: () => void = () => window.location.reload()): void {
  storage.set(LOCALE_KEY, value)
  reload()
}
