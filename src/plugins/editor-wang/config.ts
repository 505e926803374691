import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: 'Wang 编辑器',
  components: Object.values(import.meta.glob('/src/plugins/editor-wang/components/**/*.vue')) as any,
}))
