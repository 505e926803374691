// The group view's options and what it exposes. A page gives the options with `useViewGroup`.
import type { Ref } from 'vue'
import type { ContextMenuEntry, FormOptions } from '/#/crud'

/** One group (a category, a department ...): at least its `id` and `name`. */
export interface GroupItem {
  id?: number | string
  name?: string
  parentId?: number | string | null
  orderNum?: number
  icon?: string
  children?: GroupItem[]
  [field: string]: any
}

/** The service the groups come from (a service of the tree, or anything with these operations). */
export interface GroupService {
  page?: (params: any) => Promise<any>
  list?: (params: any) => Promise<any>
  add?: (data: any) => Promise<any>
  update?: (data: any) => Promise<any>
  delete?: (data: any) => Promise<any>
  /** Granted operations, set from the user's permission strings. */
  _permission?: Record<string, boolean>
  [key: string]: any
}

export interface GroupTreeOptions {
  visible?: boolean
  props?: { label?: string; children?: string; disabled?: string; isLeaf?: string; class?: string }
  defaultExpandedKeys?: (number | string)[]
  /** Children loaded when a node opens (the tree's own lazy loading). */
  lazy?: boolean
  onLoad?: (node: any, resolve: (children: GroupItem[]) => void) => void
}

export interface ViewGroupOptions {
  /** The name of one group ("组"). */
  label?: string
  /** The right side's title ("列表"). */
  title?: string
  leftWidth?: string
  /** Extra fields of every request. */
  data?: Record<string, any>
  service?: GroupService
  enableContextMenu?: boolean
  enableRefresh?: boolean
  enableKeySearch?: boolean
  enableAdd?: boolean
  /** Show the right side even while no group is selected. */
  custom?: boolean
  /** Tree mode (the groups' `list`, hung under their `parentId`); list mode without it. */
  tree?: GroupTreeOptions
  onSelect?: (item: GroupItem) => void
  /** Further options of the add/edit form (items, width, ...), merged over the view's own. */
  onEdit?: (item?: GroupItem) => FormOptions | void
  /** Deletes in place of the service's `delete`: `next(data)` sends the request the view would. */
  onDelete?: (item: GroupItem, steps: { next: (data: Record<string, any>) => Promise<void> }) => void
  /** Turns one page of rows before they are shown (list mode). */
  onData?: (list: GroupItem[]) => GroupItem[]
  /** The context menu's entries for a group: change the list or return another. */
  onContextMenu?: (item: GroupItem, list: ContextMenuEntry[]) => ContextMenuEntry[] | void
}

/** What `cl-view-group` exposes (and `useViewGroup` hands to the components inside it). */
export interface ViewGroupExposed {
  list: GroupItem[]
  selected: GroupItem | undefined
  isExpand: boolean
  expand(value?: boolean): void
  select(item?: GroupItem): void
  browser: { isMini: boolean; [key: string]: any }
  edit(item?: GroupItem): void
  remove(item: GroupItem): void
  refresh(params?: Record<string, any>): Promise<void>
}

export type ViewGroupRef = Ref<ViewGroupExposed | undefined>
