import { defineModuleConfig } from '/@/registry'
import { config } from '/@/config'
import { installCrud } from './install'
import type { CrudOptions } from './lib/settings'
import { Form, Search } from './helpers'

export default defineModuleConfig<CrudOptions>(() => ({
  order: 99,
  label: 'CRUD',
  // The library configuration this console applies over the library's defaults.
  options: {
    dict: { sort: { prop: 'order', order: 'sort' }, label: config.i18n.locale },
    style: {
      form: { labelPosition: 'top' as const, plugins: [Form.setFocus()] },
      table: { plugins: [] },
      search: { plugins: [Search.setAuto()] },
    },
  },
  install(app, options) {
    installCrud(app, options)
  },
}))
