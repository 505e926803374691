import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '视图组件',
  components: Object.values(import.meta.glob('./components/**/*.vue')),
}))
