import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({ order: 100, label: 'Tailwind' }))
