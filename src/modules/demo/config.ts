import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '示例模块',
  components: Object.values(import.meta.glob('./components/**/*.vue')),
  views: [
    {
      path: '/demo/test/route/:id/:name?',
      meta: { label: '动态路由参数' },
      component: () => import('./views/test/route.vue'),
    },
    {
      path: '/demo/test/crud',
      meta: { label: '测试' },
      component: () => import('./views/test/crud.vue'),
    },
  ],
}))
