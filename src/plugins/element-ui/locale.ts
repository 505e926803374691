import type { Language } from 'element-plus/es/locale'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import en from 'element-plus/es/locale/lang/en'
import { config } from '/@/config'

// "zh-tw" has no entry: the library's own default (English) applies.
const LOCALES: Record<string, Language> = { 'zh-cn': zhCn, en }

/** The widget library's language for the configured interface language. */
export function widgetLocale(): Language | undefined {
  return LOCALES[config.i18n.locale]
}
