import { defineModuleConfig } from '/$/types'
import { view } from '/@/bootstrap/views'

export default defineModuleConfig(() => ({
  label: '示例模块',
  components: Object.values(import.meta.glob('/src/modules/demo/components/**/*.vue')) as any,
  views: [
    {
      path: '/demo/test/route/:id/:name?',
      meta: { label: '动态路由参数' },
      component: view('/src/modules/demo/views/test/route.vue', '动态路由参数'),
    },
    {
      path: '/demo/test/crud',
      meta: { label: '测试' },
      component: view('/src/modules/demo/views/test/crud.vue', '测试'),
    },
  ],
}))
