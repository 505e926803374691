import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '编辑器内容预览',
  description: '基于 monaco、wang 等编辑器的内容预览组件',
  version: '1.0.1',
  updateTime: '2024-02-27',
  demo: [{ name: '基础用法', component: () => import('./demo/basic.vue') }],
  components: Object.values(import.meta.glob('/src/plugins/editor-preview/components/**/*.vue')) as any,
}))
