import { defineModuleConfig } from '/@/registry'
import { DEFAULT_OPTIONS } from './options'

export default defineModuleConfig(() => ({
  label: '文件上传',
  components: Object.values(import.meta.glob('/src/plugins/upload/components/**/*.vue')) as any,
  options: DEFAULT_OPTIONS,
  demo: [
    { name: '基础用法', component: () => import('./demo/basic.vue') },
    { name: '多图上传', component: () => import('./demo/multiple.vue') },
    { name: '小图模式', component: () => import('./demo/small.vue') },
    { name: '文件上传', component: () => import('./demo/file.vue') },
    { name: '可拖拽', component: () => import('./demo/drag.vue') },
    { name: '自定义内容', component: () => import('./demo/custom.vue') },
    { name: '上传校验', component: () => import('./demo/check.vue') },
    { name: '文件空间', component: () => import('./demo/space.vue') },
  ],
}))
