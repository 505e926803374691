import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

export default defineModuleConfig(() => ({
  index: { component: pendingView('/src/plugins/dev-tools/components/index.vue', '') },
}))
