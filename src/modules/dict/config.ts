import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '字典模块',
  ignore: { NProgress: ['/dict/info/data'] },
}))
