import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '编辑器内容预览',
  components: Object.values(import.meta.glob('/src/plugins/editor-preview/components/**/*.vue')) as any,
}))
