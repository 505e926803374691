import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '监控模块',
  views: [{ path: '/monitor/list', meta: { label: '操作日志' }, component: () => import('./views/list/index.vue') }],
}))
