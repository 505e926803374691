import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: 'Excel',
  description: '表格的导入、导出组件',
  version: '1.0.1',
  updateTime: '2024-03-28',
  demo: [{ name: '基础用法', component: () => import('./demo/basic.vue') }],
  components: Object.values(import.meta.glob('/src/plugins/excel/components/**/*.vue')) as any,
}))
