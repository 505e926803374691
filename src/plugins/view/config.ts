import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '视图组件',
  description: '左右侧布局、顶部详情等',
  version: '1.0.4',
  updateTime: '2024-03-25',
  demo: [
    { name: '左右侧布局', component: () => import('./demo/group.vue') },
    { name: '顶部详情', component: () => import('./demo/head.vue') },
  ],
  components: Object.values(import.meta.glob('/src/plugins/view/components/**/*.vue')) as any,
}))
