// The library's set-up without its components, for the console's plugin config: importing it does
// not pull every component into the start-up script.
import type { App } from 'vue'
import { setCrudConfig, type CrudOptions } from './lib/settings'
import { setMenuContext } from './lib/context-menu'
import { listenResize } from './lib/util'

/** The configuration and the screen state; the components are registered separately. */
export function configureCrud(app: App, options: CrudOptions = {}): void {
  setCrudConfig(options)
  setMenuContext(app._context)
  listenResize()
}
