import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

export default defineModuleConfig(() => ({
  label: '文件空间',
  ignore: { NProgress: ['/space/info/add'] },
  components: Object.values(import.meta.glob('./components/**/*.vue')),
  views: [
    { path: '/space/list', meta: { label: '文件空间' }, component: pendingView('/src/modules/space/views/list.vue', '文件空间') },
  ],
}))
