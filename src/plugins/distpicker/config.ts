import { defineModuleConfig } from '/@/registry'
import { registerFormHook } from '/#/crud'
import { pcaHook } from './hook'

// Registered when the main script loads, before any form opens.
registerFormHook('pca', pcaHook)

export default defineModuleConfig(() => ({
  label: '省市区选择器',
  version: '1.0.1',
  components: Object.values(import.meta.glob('./components/**/*.vue')),
  demo: [{ name: '基础用法', component: () => import('./demo/basic.vue') }],
}))
