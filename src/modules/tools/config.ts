import { defineModuleConfig } from '/$/types'
import { view } from '/@/bootstrap/views'

export default defineModuleConfig(() => ({
  label: '工具模块',
  views: [{ path: '/tools/uuid', meta: { label: 'uuid' }, component: view('/src/modules/tools/views/uuid.vue', 'uuid') }],
}))
