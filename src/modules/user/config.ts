import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({ label: '用户模块' }))
