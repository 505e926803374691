// A page a module config names before its file is written. Its route shows a notice in the page
// area; the route-completeness test lists every such page, and fails once the file exists, so
// that the config then imports the file itself (`component: () => import('./views/x.vue')`).
import { defineComponent, h, type Component } from 'vue'

export interface PendingView {
  (): Promise<Component>
  /** The file the page will live in ("/src/modules/<module>/views/..."). */
  readonly pendingFile: string
}

/** The loader of a page not written yet; it shows `label` (a toolbar or root piece without one
 * shows nothing). */
export function pendingView(file: string, label: string): PendingView {
  const notice = defineComponent({
    name: 'PendingView',
    setup: () => () => (label ? h('div', { class: 'console-placeholder' }, label) : null),
  })
  return Object.assign(() => Promise.resolve(notice), { pendingFile: file })
}

export function isPendingView(value: unknown): value is PendingView {
  return typeof value === 'function' && typeof (value as Partial<PendingView>).pendingFile === 'string'
}
