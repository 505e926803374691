import { defineModuleConfig } from '/$/types'
import { i18n } from './index'

export default defineModuleConfig(() => ({
  order: 100,
  label: 'i18n',
  install(app) {
    app.use(i18n)
  },
  toolbar: {
    component: () => import('./components/switch.vue'),
    order: 100,
  },
}))
