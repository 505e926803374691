// Entry of every console window: build the app, start it, mount it. Kept short on purpose: the
// web view must not sit in long awaits at the top level of the entry module.
import { createApp } from 'vue'
import '/#/element-ui/sign-in-styles'
import '/@/styles/index.css'
import App from './App.vue'
import { watchResize } from '/@/utils/browser'
import { bus } from '/@/utils/bus'
import { createClient, defaultLocale, showError } from '/@/service/request'
import { setClient } from '/@/service'
import { currentBaseUrl } from '/@/service/system'
import { config } from '/@/config'
import { useUserStore } from '/$/base/store/user'
import { toLoginPage } from '/$/base/router/current'
import { useShellStore } from '/$/base/utils/shell-store'
import { checkForUpdate } from '/$/base/utils/update'
import { bootstrap } from '/@/bootstrap'

setClient(
  createClient({
    baseUrl: currentBaseUrl,
    locale: defaultLocale,
    ignoreProgress: () => config.ignore.NProgress,
    token: () => useUserStore().token,
    refreshToken: () => useUserStore().refreshToken(),
    logout: () => useUserStore().logout(),
    toLogin: toLoginPage,
    showError,
  }),
)
void bus
watchResize()
useShellStore()
// Never holds up start-up; its failures are its own.
checkForUpdate().catch((err) => console.error(err))

const app = createApp(App)
bootstrap(app)
  .then(() => app.mount('#app'))
  .catch((err) => console.error('启动失败', err))
