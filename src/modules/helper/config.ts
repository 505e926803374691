import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'
import { isDev } from '/@/config'

export default defineModuleConfig(() => ({
  label: '辅助开发',
  toolbar: {
    component: pendingView('/src/modules/helper/components/ai-code-btn.vue', ''),
    order: 1,
    h5: false,
    pc: isDev,
  },
  pages: [
    {
      path: '/helper/ai-code',
      meta: { label: 'Ai 极速编码', keepAlive: true },
      component: pendingView('/src/modules/helper/pages/ai-code.vue', 'Ai 极速编码'),
    },
  ],
  options: {
    // The outside code-generation service and its plugin list.
    host: 'https://helper.zorvik.example',
    pluginUrl: 'https://helper.zorvik.example/plugins',
  },
}))
