import { defineModuleConfig } from '/@/registry'
import { t } from '/#/i18n'

export default defineModuleConfig(() => ({
  label: '文件空间',
  ignore: { NProgress: ['/space/info/add'] },
  components: Object.values(import.meta.glob('./components/**/*.vue')),
  views: [{ path: '/space/list', meta: { label: t('文件空间') }, component: () => import('./views/list.vue') }],
}))
