import ElementPlus from 'element-plus'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import en from 'element-plus/es/locale/lang/en'
import { defineModuleConfig } from '/@/registry'
import { config } from '/@/config'

// "zh-tw" has no entry: the library's own default (English) applies.
const LOCALES: Record<string, any> = { 'zh-cn': zhCn, en }

export default defineModuleConfig(() => ({
  order: 100,
  label: 'Element Ui',
  install(app) {
    app.use(ElementPlus, {
      locale: LOCALES[config.i18n.locale],
      message: { offset: 100, max: 3 },
    } as any)
  },
}))
