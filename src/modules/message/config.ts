import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '消息模块',
  pages: [{ path: '/msg/list', component: () => import('./pages/list/index.vue') }],
  views: [{ path: '/message/info', meta: { title: '消息列表' }, component: () => import('./views/info/index.vue') }],
}))
