// Hands the base module's sign-in, navigation and layout pieces the console's real services.
import { provideBasePorts } from '/$/base/ports'
import { config } from '/@/config'
import { t } from '/#/i18n'
import { storage } from '/@/utils/storage'
import { Loading } from '/@/utils/loading'
import { bus } from '/@/utils/bus'
import { browser } from '/@/utils/browser'
import { global } from '/@/utils/global'
import { service } from '/@/service'
import { useAppStore } from '/@/utils/app-store'
import { useUserStore } from '/$/base/store/user'
import { openWindow } from '/$/base/utils/window'
import { useShellStore } from '/$/base/utils/shell-store'

export function wireBasePorts(): void {
  provideBasePorts({
    storage,
    useUserStore: useUserStore as any,
    useAppStore: useAppStore as any,
    service: () => service,
    loading: Loading,
    modules: () => global.getData('modules') ?? [],
    tokenFree: () => config.ignore.token,
    menuList: () => config.app.menu.list,
    routerMode: () => config.app.router.mode,
    t,
    bus: bus as any,
    browser,
    openWindow,
    shellStoreSet: (key, value) => useShellStore().set(key, value),
    reload: () => window.location.reload(),
  })
}
