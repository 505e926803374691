import { defineModuleConfig } from '/$/types'
import { DEFAULT_OPTIONS } from './options'

export default defineModuleConfig(() => ({
  label: '文件上传',
  components: Object.values(import.meta.glob('/src/plugins/upload/components/**/*.vue')) as any,
  options: DEFAULT_OPTIONS,
}))
