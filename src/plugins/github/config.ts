import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({}))
