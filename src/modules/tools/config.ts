import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '工具模块',
  views: [{ path: '/tools/uuid', meta: { title: 'uuid' }, component: () => import('./views/uuid.vue') }],
}))
