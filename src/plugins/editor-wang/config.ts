import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: 'Wang 编辑器',
  description: '基于 wangEditor 封装的富文本编辑器',
  version: '1.0.0',
  updateTime: '2024-02-01',
  demo: [{ name: '基础用法', component: () => import('./demo/basic.vue') }],
  components: Object.values(import.meta.glob('/src/plugins/editor-wang/components/**/*.vue')) as any,
}))
