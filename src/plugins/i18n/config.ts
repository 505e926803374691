import { defineModuleConfig } from '/@/registry'
import { useConsoleI18n } from './index'

export default defineModuleConfig(() => ({
  order: 100,
  label: 'i18n',
  install(app) {
    app.use(useConsoleI18n())
  },
  toolbar: {
    component: () => import('./components/switch.vue'),
    order: 100,
  },
}))
