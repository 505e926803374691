import { defineModuleConfig } from '/@/registry'
import { config } from '/@/config'

export default defineModuleConfig(() => ({
  order: 99,
  label: 'CRUD',
  // The CRUD library reads these when it is installed.
  options: {
    style: { form: { labelPosition: 'top', plugins: ['focus'] } },
    search: { plugins: ['autoSearch'] },
    dict: { sort: { prop: 'order', order: 'sort' }, label: config.i18n.locale },
  },
  components: Object.values(import.meta.glob('/src/plugins/crud/components/**/*.vue')) as any,
}))
