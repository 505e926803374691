import { messageConfig, provideGlobalConfig } from 'element-plus'
import { defineModuleConfig } from '/@/registry'
import { widgetLocale } from './locale'

/** Messages 100 px from the top (below the title bar), at most three at once. */
export const MESSAGE_OPTIONS = { offset: 100, max: 3 }

// The library reads its message options from here, not from its install options. Set when the
// start-up loads the configs, so that the first message of the start-up already has them.
Object.assign(messageConfig, MESSAGE_OPTIONS)

export default defineModuleConfig(() => ({
  order: 100,
  label: 'Element Ui',
  install(app) {
    // The language now, for the sign-in page's own widgets; the components themselves are
    // registered when a route needs the whole library (library.ts).
    provideGlobalConfig({ locale: widgetLocale() }, app, true)
  },
}))
