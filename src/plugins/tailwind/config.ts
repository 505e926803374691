import { defineModuleConfig } from '/$/types'

export default defineModuleConfig(() => ({ order: 100, label: 'Tailwind' }))
