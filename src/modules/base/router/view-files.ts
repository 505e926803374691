// The view files a server's menu names in `viewPath`, keyed exactly as servers store them in their
// menu tables. Servers keep these paths for years, so the keys never follow our folders: each one
// names the file of this console that holds that view now. When a view moves, change its file
// here, never its key.

/** Stored view path → the source file (below "src/") that holds the view. */
export const STORED_VIEW_FILES: Readonly<Record<string, string>> = Object.freeze({
  'modules/base/views/info.vue': 'modules/base/views/info.vue',
  'modules/base/views/log.vue': 'modules/base/views/log/index.vue',
  'modules/base/views/menu/index.vue': 'modules/base/views/menu/index.vue',
  'modules/base/views/param.vue': 'modules/base/views/param/index.vue',
  'modules/base/views/role.vue': 'modules/base/views/role.vue',
  'modules/base/views/user/index.vue': 'modules/base/views/user/index.vue',
  'modules/base/views/frame.vue': 'modules/base/views/frame.vue',
  'modules/base/pages/main/index.vue': 'modules/base/pages/main/index.vue',
  'modules/base/pages/login/index.vue': 'modules/base/pages/login/index.vue',
  'modules/base/pages/error/401.vue': 'modules/base/pages/error/401.vue',
  'modules/base/pages/error/403.vue': 'modules/base/pages/error/403.vue',
  'modules/base/pages/error/404.vue': 'modules/base/pages/error/404.vue',
  'modules/base/pages/error/500.vue': 'modules/base/pages/error/500.vue',
  'modules/base/pages/error/502.vue': 'modules/base/pages/error/502.vue',
  'modules/demo/views/crud/index.vue': 'modules/demo/views/crud/index.vue',
  'modules/demo/views/home/index.vue': 'modules/demo/views/home/index.vue',
  'modules/demo/views/test/crud.vue': 'modules/demo/views/test/crud.vue',
  'modules/demo/views/test/route.vue': 'modules/demo/views/test/route.vue',
  'modules/dict/views/list.vue': 'modules/dict/views/list.vue',
  'modules/message/pages/list.vue': 'modules/message/pages/list/index.vue',
  'modules/message/views/info.vue': 'modules/message/views/info/index.vue',
  'modules/monitor/views/list.vue': 'modules/monitor/views/list/index.vue',
  'modules/monitor/views/report.vue': 'modules/monitor/views/report/index.vue',
  'modules/project/views/info.vue': 'modules/project/views/info/index.vue',
  'modules/project/views/json.vue': 'modules/project/views/json/index.vue',
  'modules/project/views/jsonDetail.vue': 'modules/project/views/json-detail/index.vue',
  'modules/project/views/jsonType.vue': 'modules/project/views/json-type/index.vue',
  'modules/project/views/map.vue': 'modules/project/views/map/index.vue',
  'modules/project/views/text.vue': 'modules/project/views/text/index.vue',
  'modules/recycle/views/data.vue': 'modules/recycle/views/data.vue',
  'modules/space/views/list.vue': 'modules/space/views/list.vue',
  'modules/task/views/list.vue': 'modules/task/views/list.vue',
  'modules/tools/views/uuid.vue': 'modules/tools/views/uuid.vue',
  'modules/user/views/list.vue': 'modules/user/views/list.vue',
})

/** Stored view paths of views this console does not build (the helper module's coding assistant
 * and plugin list): a menu naming one shows the missing-view page. */
export const UNBUILT_VIEW_FILES: readonly string[] = Object.freeze([
  'modules/helper/views/ai-code.vue',
  'modules/helper/views/plugins.vue',
])

const own = (table: object, key: string) => Object.prototype.hasOwnProperty.call(table, key)

/** The stored view path of a source file ("modules/project/views/json-detail/index.vue" →
 * "modules/project/views/jsonDetail.vue"), or the path itself when no stored path names it. */
export function storedPathOf(path: string): string {
  for (const [stored, file] of Object.entries(STORED_VIEW_FILES)) if (file === path) return stored
  return path
}

/** Adds the stored keys ("/src/" + stored path) to a table of source files keyed "/src/...":
 * each takes the loader of the file it names. Keys of the table itself stay as they are. */
export function withStoredPaths<T>(files: Readonly<Record<string, T>>): Record<string, T> {
  const table: Record<string, T> = { ...files }
  for (const [stored, file] of Object.entries(STORED_VIEW_FILES)) {
    if (own(files, '/src/' + file)) table['/src/' + stored] = files['/src/' + file]
  }
  return table
}
