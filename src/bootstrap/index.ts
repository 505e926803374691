// The console's start-up: systems, stores and router, modules, service tree, start-up hooks.
import type { App } from 'vue'
import { createPinia } from 'pinia'
import { config } from '/@/config'
import { Loading } from '/@/utils/loading'
import { installServiceTree } from '/@/service'
import { ModuleRegistry, installModules } from '/$/registry'
import { getRouter, registerModuleRoutes } from '/@/router'
import { loadSystems } from './systems'

export async function bootstrap(app: App): Promise<void> {
  const { sysConfig } = loadSystems()
  if (sysConfig) app.config.globalProperties.$sysConfig = sysConfig

  app.use(createPinia())

  const { list, eventLoop } = installModules(app, ModuleRegistry, config)
  registerModuleRoutes(list)
  installServiceTree()

  // Installed after the modules so the first navigation already sees their routes; it waits at
  // the gate until the start-up hooks have settled.
  app.use(getRouter())

  void Loading.set([eventLoop()])
}
