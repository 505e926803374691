import { defineModuleConfig } from '/@/registry'
import { config } from '/@/config'
import { configureCrud } from './configure'
import type { CrudOptions } from './lib/settings'
// The two helpers by their own files: the helper set's index would bring the row editor and the
// tree builder (and what they draw) into the start-up script.
import { setFocus } from './helpers/set-focus'
import { setAuto } from './helpers/set-auto'

export default defineModuleConfig<CrudOptions>(() => ({
  order: 99,
  label: 'CRUD',
  // The library configuration this console applies over the library's defaults.
  options: {
    dict: { sort: { prop: 'order', order: 'sort' }, label: config.i18n.locale },
    style: {
      form: { labelPosition: 'top' as const, plugins: [setFocus()] },
      table: { plugins: [] },
      search: { plugins: [setAuto()] },
    },
  },
  install(app, options) {
    configureCrud(app, options)
  },
  // Loaded and registered by the module registry when a page first needs them, so that the
  // sign-in window never loads the library's components.
  components: Object.values(import.meta.glob('./components/*/index.vue')),
}))
