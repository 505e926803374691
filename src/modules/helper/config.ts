import { defineModuleConfig } from '/$/types'
import { isDev } from '/@/config'
import { view, placeholder } from '/@/bootstrap/views'

const buttons = import.meta.glob('/src/modules/helper/components/ai-code-btn.vue')

export default defineModuleConfig(() => ({
  label: '辅助开发',
  toolbar: {
    component: (buttons['/src/modules/helper/components/ai-code-btn.vue'] as any) ?? placeholder(''),
    order: 1,
    h5: false,
    pc: isDev,
  },
  pages: [
    {
      path: '/helper/ai-code',
      meta: { label: 'Ai 极速编码', keepAlive: true },
      component: view('/src/modules/helper/pages/ai-code.vue', 'Ai 极速编码'),
    },
  ],
  options: {
    // The outside code-generation service and its plugin list.
    host: 'https://helper.zorvik.example',
    pluginUrl: 'https://helper.zorvik.example/plugins',
  },
}))
