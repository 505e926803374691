// The stored interface locale and the language switch's action. The switch's rows are the
// configuration's `i18n.languages`, each labelled in its own words.
import { storage } from '/@/utils/storage'
import { LOCALE_KEY } from '/@/config/locale'

export { LOCALE_KEY, DEFAULT_LOCALE, storedLocale } from '/@/config/locale'

/**
 * Stores the chosen locale and reloads the page, even when it is the current one: everything
 * that depends on the language is rebuilt by the reload.
 */
export function switchLocale(value: string, reload: () => void = () => window.location.reload()): void {
  storage.set(LOCALE_KEY, value)
  reload()
}
