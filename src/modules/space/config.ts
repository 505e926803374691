import { defineModuleConfig } from '/$/types'
import { view } from '/@/bootstrap/views'

export default defineModuleConfig(() => ({
  label: '文件空间',
  ignore: { NProgress: ['/space/info/add'] },
  components: Object.values(import.meta.glob('/src/modules/space/components/**/*.vue')) as any,
  views: [{ path: '/space/list', meta: { label: '文件空间' }, component: view('/src/modules/space/views/list.vue', '文件空间') }],
}))
