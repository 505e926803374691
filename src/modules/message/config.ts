import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

export default defineModuleConfig(() => ({
  label: '消息模块',
  pages: [{ path: '/msg/list', component: pendingView('/src/modules/message/pages/list.vue', '消息列表') }],
  views: [
    {
      path: '/message/info',
      meta: { title: '消息列表' },
      component: pendingView('/src/modules/message/views/info.vue', '消息列表'),
    },
  ],
}))
