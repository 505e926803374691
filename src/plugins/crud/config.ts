import { defineModuleConfig } from '/$/types'
import { config } from '/@/config'
import { installCrud } from './install'
import { Form, Search } from './helpers'

export default defineModuleConfig(() => ({
  order: 99,
  label: 'CRUD',
  // The library configuration this console applies over the library's defaults.
  options: {
    dict: { sort: { prop: 'order', order: 'sort' }, label: config.i18n.locale },
    style: {
      form: { labelPosition: 'top', plugins: [Form.setFocus()] },
      table: { plugins: [] },
      search: { plugins: [Search.setAuto()] },
    },
  },
  install(app, options) {
    installCrud(app, options)
  },
}))
