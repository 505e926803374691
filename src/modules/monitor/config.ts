import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

export default defineModuleConfig(() => ({
  label: '监控模块',
  views: [
    { path: '/monitor/list', meta: { label: 'json列表' }, component: pendingView('/src/modules/monitor/views/list.vue', 'json列表') },
  ],
}))
