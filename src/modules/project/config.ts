import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: '项目模块',
  views: [
    { path: '/project/json', meta: { label: 'json列表' }, component: () => import('./views/json/index.vue') },
    { path: '/project/json/:id', meta: { label: 'json列表详情' }, component: () => import('./views/json-detail/index.vue') },
    { path: '/project/jsonType', meta: { label: '文章类型' }, component: () => import('./views/json-type/index.vue') },
    { path: '/project/info', meta: { label: '项目列表' }, component: () => import('./views/info/index.vue') },
    { path: '/project/map', meta: { label: '项目域名' }, component: () => import('./views/map/index.vue') },
    // The page tab shows the project's name (the query's "processName").
    { path: '/project/text/:id', meta: { label: '' }, component: () => import('./views/text/index.vue') },
  ],
}))
