import ElementPlus, { messageConfig } from 'element-plus'
import type { Language } from 'element-plus/es/locale'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import en from 'element-plus/es/locale/lang/en'
import { defineModuleConfig } from '/@/registry'
import { config } from '/@/config'

// "zh-tw" has no entry: the library's own default (English) applies.
const LOCALES: Record<string, Language> = { 'zh-cn': zhCn, en }

/** Messages 100 px from the top (below the title bar), at most three at once. */
export const MESSAGE_OPTIONS = { offset: 100, max: 3 }

// The library reads its message options from here, not from its install options. Set when the
// start-up loads the configs, so that the first message of the start-up already has them.
Object.assign(messageConfig, MESSAGE_OPTIONS)

export default defineModuleConfig(() => ({
  order: 100,
  label: 'Element Ui',
  install(app) {
    app.use(ElementPlus, { locale: LOCALES[config.i18n.locale] })
  },
}))
