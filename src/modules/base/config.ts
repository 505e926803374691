import { defineModuleConfig } from '/@/registry'
import { config } from '/@/config'
import { t } from '/#/i18n'
import { useAppStore } from '/@/utils/app-store'
import { useUserStore } from './store/user'
import { useMenuStore } from './store/menu'
import { openWindow } from './utils/window'
import { toLoginWindow } from './utils/shell-store'

const ERROR_PAGES = [
  ['401', () => import('./pages/error/401.vue')],
  ['403', () => import('./pages/error/403.vue')],
  ['404', () => import('./pages/error/404.vue')],
  ['500', () => import('./pages/error/500.vue')],
  ['502', () => import('./pages/error/502.vue')],
] as const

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
      set('preload__title', t('正在加载资源...'))
      set('preload__sub-title', t('初次加载资源可能需要较多时间，请耐心等待'))
    }
  },
  components: Object.values(import.meta.glob('./components/**/*.vue')),
  views: [
    {
      path: '/my/info',
      meta: { label: t('个人中心') },
      component: () => import('./views/info.vue'),
    },
  ],
  pages: [
    {
      path: '/login',
      component: () => import('./pages/login/index.vue'),
      beforeEnter: () => {
        toLoginWindow(openWindow)
        return true
      },
    },
    ...ERROR_PAGES.map(([code, component]) => ({ path: '/' + code, meta: { process: false }, component })),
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
