import { defineModuleConfig } from '/@/registry'
import { t } from '/#/i18n'
import { setThemeOptions, useThemeStore } from './store'
import { DEFAULT_THEME_NAME, themes } from './themes'
import './static/index.css'

export default defineModuleConfig(() => ({
  order: 99,
  label: '主题',
  install(_app, options) {
    setThemeOptions(options)
    // Created now, so the stored colour, grouping and transition hold before the app mounts.
    useThemeStore()
  },
  toolbar: {
    component: () => import('./components/theme.vue'),
    order: 99,
    h5: false,
  },
  options: {
    name: DEFAULT_THEME_NAME,
    list: themes.map((e) => ({ ...e, label: t(e.label) })),
  },
}))
