import { defineModuleConfig } from '/$/types'

export default defineModuleConfig(() => ({ label: '用户模块' }))
