import { defineModuleConfig } from '/$/types'
import { view } from '/@/bootstrap/views'

export default defineModuleConfig(() => ({
  label: '消息模块',
  pages: [{ path: '/msg/list', component: view('/src/modules/message/pages/list.vue', '消息列表') }],
  views: [
    {
      path: '/message/info',
      meta: { label: '消息列表' },
      component: view('/src/modules/message/views/info.vue', '消息列表'),
    },
  ],
}))
