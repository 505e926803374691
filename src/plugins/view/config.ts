import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '视图组件',
  components: Object.values(import.meta.glob('/src/plugins/view/components/**/*.vue')) as any,
}))
