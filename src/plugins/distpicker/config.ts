import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '省市区选择器',
  components: Object.values(import.meta.glob('./components/**/*.vue')),
}))
