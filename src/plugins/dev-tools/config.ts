import { defineModuleConfig } from '/$/types'

const panel = import.meta.glob('/src/plugins/dev-tools/components/index.vue')

export default defineModuleConfig(() => ({
  ...(panel['/src/plugins/dev-tools/components/index.vue']
    ? { index: { component: panel['/src/plugins/dev-tools/components/index.vue'] as any } }
    : {}),
}))
