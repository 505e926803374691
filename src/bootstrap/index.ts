// The console's start-up: the registry filled from the tree, systems, stores, modules, router and
// start-up hooks.
import type { App } from 'vue'
import { createPinia } from 'pinia'
import { config } from '/@/config'
import { Loading } from '/@/utils/loading'
import { ModuleRegistry, fillRegistry, installModules } from '/@/registry'
import { createConsoleRouter } from '/$/base/router/create-router'
import { loadSystems } from './systems'
import { showStartMessages } from './start-messages'
import { configSources, directiveSources, textSources } from './sources'

fillRegistry(ModuleRegistry, { configs: configSources, directives: directiveSources, texts: textSources })

export async function bootstrap(app: App): Promise<void> {
  // Shown once the first page and its styles are there (see start-messages.ts).
  const messages: string[] = []
  const { sysConfig } = loadSystems((m) => messages.push(m))
  if (sysConfig) app.config.globalProperties.$sysConfig = sysConfig

  app.use(createPinia())

  const { eventLoop } = installModules(app, ModuleRegistry, config)

  // Installed after the modules so the first navigation already sees their routes; it waits at
  // the gate until the start-up hooks have settled.
  const router = createConsoleRouter()
  app.use(router)
  void showStartMessages(messages, router.isReady())

  void Loading.set([eventLoop()])
}
