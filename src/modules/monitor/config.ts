import { defineModuleConfig } from '/$/types'
import { view } from '/@/bootstrap/views'

export default defineModuleConfig(() => ({
  label: '监控模块',
  views: [{ path: '/monitor/list', meta: { label: 'json列表' }, component: view('/src/modules/monitor/views/list.vue', 'json列表') }],
}))
