import type { ComponentDescription } from '../../lib/render'
import type { DictOption } from '../../lib/dict'

export interface OpButton {
  label?: string
  type?: string
  props?: Record<string, any>
  hidden?: boolean
  onClick?: (cell: CellScope) => void
  [key: string]: any
}

export type OpButtonEntry = 'info' | 'edit' | 'delete' | OpButton | ComponentDescription

export interface HeaderSearch {
  component?: ComponentDescription
  value?: any
  refreshOnChange?: boolean
  icon?: any
}

export interface TableColumn {
  type?: 'selection' | 'index' | 'op' | string
  prop?: string
  label?: string
  renderLabel?: (header: any) => any
  hidden?: boolean
  orderNum?: number
  children?: TableColumn[]
  formatter?: (row: any, column: any, value: any, index: number) => any
  render?: (row: any, column: any, value: any, index: number) => any
  component?: ComponentDescription
  dict?: DictOption[] | { value: DictOption[] }
  dictColor?: boolean
  dictSeparator?: string
  dictAllLevels?: boolean
  dictFormatter?: (found: DictOption[]) => any
  search?: HeaderSearch
  buttons?: OpButtonEntry[] | ((cell: CellScope) => OpButtonEntry[])
  sortable?: boolean | string
  edit?: boolean | { enable?: boolean; component?: ComponentDescription }
  [key: string]: any
}

export interface CellScope {
  row: any
  column: any
  $index: number
  [key: string]: any
}

export type ContextMenuItem =
  | 'refresh'
  | 'check'
  | 'edit'
  | 'update'
  | 'delete'
  | 'info'
  | 'order-desc'
  | 'order-asc'
  | Record<string, any>
  | ((row: any, column: any, event: MouseEvent) => Record<string, any>)

export interface TableOptions {
  columns: (TableColumn | (() => TableColumn) | { value: TableColumn })[]
  autoHeight?: boolean
  height?: number | string
  contextMenu?: ContextMenuItem[] | false
  defaultSort?: { prop: string; order: 'descending' | 'ascending' | 'desc' | 'asc' }
  sortRefresh?: boolean
  emptyText?: string
  rowKey?: string
  props?: Record<string, any>
  on?: Record<string, (...args: any[]) => any>
  plugins?: ((ctx: any) => void)[]
  onRowContextmenu?: (row: any, column: any, event: MouseEvent) => void
}

/** Lets a table plugin draw a data cell ("cell") or an operation cell ("op") its own way; returning
 * undefined leaves the cell to the table. */
export type CellInterceptor = (kind: 'cell' | 'op', column: TableColumn, scope: CellScope) => any
