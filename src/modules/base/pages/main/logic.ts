// What the layout draws, worked out from the stores: the filtered side menu, the active group, the
// breadcrumb, tab texts, where to go after closing tabs, kept-alive views and toolbar items.
import type { MenuRoute } from '../../router/types'
import type { ProcessTab } from '../../store/process'
import type { ModuleRecord } from '/@/registry'

/** The shown entries whose label (or an ancestor's) contains the text, with the directories that
 * lead to them. An empty text keeps every shown entry. */
export function filterMenu(list: readonly MenuRoute[], text: string): MenuRoute[] {
  const q = text.trim().toLowerCase()
  const walk = (items: readonly MenuRoute[], ancestorHit: boolean): MenuRoute[] =>
    items.flatMap((e) => {
      if (!e.isShow) return []
      const hit = ancestorHit || !q || String(e.meta?.label ?? '').toLowerCase().includes(q)
      const children = walk(e.children ?? [], hit)
      return hit || children.length ? [{ ...e, children }] : []
    })
  return walk(list, false)
}

/** Keys of every directory in the list, depth-first (to open them all). */
export function directoryKeys(list: readonly MenuRoute[]): string[] {
  return list.flatMap((e) => (Number(e.type) === 0 ? [String(e.id), ...directoryKeys(e.children ?? [])] : []))
}

/** The key a side-menu item navigates to. */
export function menuKey(e: MenuRoute): string {
  return e.meta?.isHome ? '/' : e.path
}

function holdsMenuIn(node: MenuRoute, path: string): boolean {
  if (Number(node.type) === 1 && path.includes(node.path)) return true
  return (node.children ?? []).some((c) => holdsMenuIn(c, path))
}

/** The last shown root whose subtree holds a menu whose path the current path contains; 0 else. */
export function activeGroupIndex(roots: readonly MenuRoute[], path: string): number {
  let index = 0
  roots.forEach((r, i) => {
    if (holdsMenuIn(r, path)) index = i
  })
  return index
}

/** The chain of entries from a root down to the entry at the path; empty for "/" or no entry. */
export function breadcrumb(tree: readonly MenuRoute[], path: string): MenuRoute[] {
  if (path === '/') return []
  const walk = (items: readonly MenuRoute[], chain: MenuRoute[]): MenuRoute[] | undefined => {
    for (const e of items) {
      const next = [...chain, e]
      if (e.path === path) return next
      const deeper = walk(e.children ?? [], next)
      if (deeper) return deeper
    }
    return undefined
  }
  return walk(tree, []) ?? []
}

export function tabText(tab: Pick<ProcessTab, 'query' | 'meta' | 'name' | 'path'>): string {
  const pn = tab.query?.processName
  if (typeof pn === 'string' && pn) return pn
  if (tab.meta?.label) return String(tab.meta.label)
  if (typeof tab.name === 'string' && tab.name) return tab.name
  return tab.path
}

/** Where to go after tabs were closed: nowhere while a tab is active, else the last tab or "/". */
export function targetAfterClose(tabs: readonly ProcessTab[]): string | undefined {
  if (tabs.some((t) => t.active)) return undefined
  return tabs.length ? tabs[tabs.length - 1].fullPath : '/'
}

/** Component names of the views kept alive: "/project/info" keeps "project-info". */
export function keepAliveNames(tabs: readonly ProcessTab[]): string[] {
  return tabs.filter((t) => t.meta?.keepAlive).map((t) => t.path.replace(/^\//, '').replace(/\//g, '-'))
}

/** The enabled modules' toolbar items for the screen class, by `order`. */
export function toolbarItems(modules: readonly Pick<ModuleRecord, 'name' | 'enable' | 'toolbar'>[], isMini: boolean) {
  return modules
    .filter((m) => m.enable !== false && m.toolbar && m.toolbar.component)
    .map((m) => ({ name: m.name, ...m.toolbar! }))
    .filter((t) => (isMini ? t.h5 !== false : t.pc !== false))
    .sort((a, b) => (a.order ?? 0) - (b.order ?? 0))
}

/** Smooth-scroll position for a tab: its left offset less half of strip and tab together, then
 * moved just as far as it takes for the whole tab to lie in view (a tab wider than the strip
 * shows its start). */
export function tabScrollLeft(tabLeft: number, tabWidth: number, stripWidth: number): number {
  const wanted = tabLeft - (stripWidth + tabWidth) / 2
  return Math.max(0, Math.min(tabLeft, Math.max(wanted, tabLeft + tabWidth - stripWidth)))
}
