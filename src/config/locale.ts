// The interface language kept in local storage, read once when the configuration record is built.
import { storage } from '/@/utils/storage'
import type { Locale } from '/@/utils/texts'

export const LOCALE_KEY = 'locale'

export const DEFAULT_LOCALE: Locale = 'zh-cn'

/**
 * The locale kept in local storage, or "zh-cn" when none (or no text) is stored. A stored value
 * outside the three locales is returned as it is: it still travels in the "language" header,
 * and every text then falls back to "zh-cn".
 */
export function storedLocale(): string {
  const value = storage.get(LOCALE_KEY)
  return typeof value === 'string' && value.trim() !== '' ? value : DEFAULT_LOCALE
}
