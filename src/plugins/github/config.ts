import { defineModuleConfig } from '/$/types'

export default defineModuleConfig(() => ({}))
