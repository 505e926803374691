import { defineModuleConfig } from '/$/types'
import { configT } from '/@/config/translate'
import { config } from '/@/config'
import { view } from '/@/bootstrap/views'
import { useAppStore } from './store/app'
import { useUserStore } from './store/user'
import { useMenuStore } from './store/menu'
import { openWindow } from './utils/window'
import { toLoginWindow } from './utils/shell-store'

const ERROR_PAGES = ['401', '403', '404', '500', '502']

export default defineModuleConfig(() => ({
  order: 99,
  label: '基础模块',
  ignore: {
    NProgress: ['/base/open/eps', '/base/comm/person', '/base/comm/permmenu', '/base/comm/upload', '/base/comm/uploadMode'],
    token: ['/login', '/401', '/403', '/404', '/500', '/502', '/msg/list'],
  },
  install() {
    document.title = config.app.name
    const el = document.getElementById('Loading')
    if (el) {
      const set = (cls: string, text: string) => {
        const node = el.querySelector('.' + cls)
        if (node) node.textContent = text
      }
      set('preload__name', config.app.name)
      set('preload__title', configT('正在加载资源...'))
      set('preload__sub-title', configT('初次加载资源可能需要较多时间，请耐心等待'))
    }
  },
  components: Object.values(import.meta.glob('/src/modules/base/components/**/*.vue')) as any,
  views: [
    {
      path: '/my/info',
      meta: { label: configT('个人中心') },
      component: view('/src/modules/base/views/info.vue', '个人中心'),
    },
  ],
  pages: [
    {
      path: '/login',
      component: view('/src/modules/base/pages/login/index.vue', 'login'),
      beforeEnter: () => {
        toLoginWindow(openWindow)
        return true
      },
    },
    ...ERROR_PAGES.map((code) => ({
      path: '/' + code,
      meta: { process: false },
      component: view(`/src/modules/base/pages/error/${code}.vue`, code),
    })),
  ],
  async onLoad() {
    const app = useAppStore()
    const user = useUserStore()

    async function hasToken(cb?: () => unknown) {
      if (cb) {
        app.addEvent('hasToken', cb)
        if (user.token) await cb()
      }
    }

    await hasToken(async () => {
      user.get().catch((err) => console.error(err))
      await useMenuStore().get()
    })

    return { hasToken }
  },
}))
