import { defineModuleConfig } from '/@/registry'
import { pendingView } from '/@/registry/views'

const v = (path: string, file: string, label: string) => ({
  path,
  meta: { label },
  component: pendingView(`/src/modules/project/views/${file}.vue`, label),
})

export default defineModuleConfig(() => ({
  label: '项目模块',
  views: [
    v('/project/json', 'json', 'json列表'),
    v('/project/json/:id', 'json-info', 'json列表详情'),
    v('/project/jsonType', 'json-type', '文章类型'),
    v('/project/info', 'info', '项目列表'),
    v('/project/map', 'map', '项目域名'),
    v('/project/text/:id', 'text', ''),
  ],
}))
