// The interface locales, the stored choice and the language switch's action.
import { storage } from '/@/utils/storage'
import type { Locale } from '/@/utils/texts'

export const LOCALE_KEY = 'locale'

export const DEFAULT_LOCALE: Locale = 'zh-cn'

/** The switch's rows: each language is labelled in its own words, so nothing here is translated. */
export const languages: readonly { label: string; value: Locale }[] = [
  { label: '中文', value: 'zh-cn' },
  { label: '繁体中文', value: 'zh-tw' },
  { label: 'English', value: 'en' },
]

/**
 * The locale kept in local storage, or "zh-cn" when none (or no text) is stored. A stored value
 * outside the three locales is returned as it is: it still travels in the "language" header,
 * and every text then falls back to "zh-cn".
 */
export function storedLocale(): string {
  const value = storage.get(LOCALE_KEY)
  return typeof value === 'string' && value.trim() !== '' ? value : DEFAULT_LOCALE
}

/**
 * Stores the chosen locale and reloads the page, even when it is the current one: everything
 * that depends on the language is rebuilt by the reload.
 */
export function switchLocale(value: string, reload: () => void = () => window.location.reload()): void {
  storage.set(LOCALE_KEY, value)
  reload()
}
