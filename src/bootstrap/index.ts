// The console's start-up: the registry filled from the tree, systems, stores, modules, router and
// start-up hooks.
import type { App } from 'vue'
import { createPinia } from 'pinia'
import { config } from '/@/config'
import { Loading } from '/@/utils/loading'
import { ModuleRegistry, fillRegistry, installModules } from '/@/registry'
import { createConsoleRouter } from '/$/base/router/create-router'
import { loadWidgetLibrary } from '/#/element-ui/library'
import { markBeyondSignIn } from '/@/utils/beyond-sign-in'
import { loadSystems } from './systems'
import { configSources, directiveSources, textSources } from './sources'

/** Routes whose pages import every widget they draw. */
const DRAWN_WITH_OWN_WIDGETS = new Set(['/login'])

/** Records whose components every page may name: a route waits for them. */
const AWAITED_COMPONENTS = ['crud']

fillRegistry(ModuleRegistry, { configs: configSources, directives: directiveSources, texts: textSources })

export async function bootstrap(app: App): Promise<void> {
  const { sysConfig } = loadSystems()
  if (sysConfig) app.config.globalProperties.$sysConfig = sysConfig

  app.use(createPinia())

  const { eventLoop, loadComponents } = installModules(app, ModuleRegistry, config)

  // Installed after the modules so the first navigation already sees their routes; it waits at
  // the gate until the start-up hooks have settled.
  const router = createConsoleRouter()
  // The sign-in page draws with the widgets it imports itself; every other route may name any
  // widget or CRUD component, so it waits until they are registered. The other modules' components
  // (editors, spreadsheet and upload buttons, ...) start loading then and are registered as they
  // arrive. The sign-in window thus never loads any of them.
  const needsAll = (path: string) => !DRAWN_WITH_OWN_WIDGETS.has(path)
  const loadAll = () => {
    markBeyondSignIn()
    return Promise.all([loadWidgetLibrary(app), loadComponents(AWAITED_COMPONENTS)])
  }
  router.beforeEach(async (to) => {
    if (needsAll(to.path)) await loadAll()
  })
  // The first page is known now: its loads run beside the start-up hooks rather than after them
  // (a failure shows again, and is handled, in the navigation's own wait).
  if (needsAll(router.resolve(router.options.history.location).path)) loadAll().catch(() => {})
  app.use(router)

  void Loading.set([eventLoop()])
}
