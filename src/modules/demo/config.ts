import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

export default defineModuleConfig(() => ({
  label: '示例模块',
  components: Object.values(import.meta.glob('./components/**/*.vue')),
  views: [
    {
      path: '/demo/test/route/:id/:name?',
      meta: { label: '动态路由参数' },
      component: pendingView('/src/modules/demo/views/test/route.vue', '动态路由参数'),
    },
    {
      path: '/demo/test/crud',
      meta: { label: '测试' },
      component: pendingView('/src/modules/demo/views/test/crud.vue', '测试'),
    },
  ],
}))
