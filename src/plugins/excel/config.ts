import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: 'Excel',
  components: Object.values(import.meta.glob('/src/plugins/excel/components/**/*.vue')) as any,
}))
