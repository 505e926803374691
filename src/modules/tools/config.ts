import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

export default defineModuleConfig(() => ({
  label: '工具模块',
  views: [{ path: '/tools/uuid', meta: { title: 'uuid' }, component: pendingView('/src/modules/tools/views/uuid.vue', 'uuid') }],
}))
