import { defineModuleConfig } from '/$/types'

export default defineModuleConfig(() => ({
  label: 'Excel',
  components: Object.values(import.meta.glob('/src/plugins/excel/components/**/*.vue')) as any,
}))
