// The context-menu opener: one menu per window, mounted on the page body on first use.
import { h, render, type AppContext, type VNode } from 'vue'
import ClContextMenu from '../components/context-menu/index.vue'
import type { ContextMenuHandle, ContextMenuOptions } from '../components/context-menu/types'

let appContext: AppContext | null = null
let menu: { open: (e: MouseEvent, o: ContextMenuOptions) => ContextMenuHandle; close: () => void } | null = null
let container: HTMLElement | null = null

/** The application whose components the menu's entries may use (set at installation). */
export function setMenuContext(context: AppContext | null): void {
  appContext = context
}

function mount() {
  if (menu && container?.isConnected) return menu
  if (container) render(null, container)
  container = document.createElement('div')
  document.body.appendChild(container)
  const vnode: VNode = h(ClContextMenu)
  vnode.appContext = appContext
  render(vnode, container)
  menu = vnode.component!.exposed as any
  return menu!
}

export const ContextMenu = {
  open(event: MouseEvent, options: ContextMenuOptions = {}): ContextMenuHandle {
    return mount().open(event, options)
  },
  close(): void {
    menu?.close()
  },
}
