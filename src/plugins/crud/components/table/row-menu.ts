// The row context menu's entries, made from the table's list.
import type { CrudContext } from '../../lib/context'
import type { ContextMenuEntry } from '../context-menu/types'
import type { ContextMenuItem, TableColumn } from './types'

export interface RowMenuContext {
  crud: CrudContext
  row: any
  column: any
  event: MouseEvent
  rowKey: string
  /** The table has a selection column. */
  hasSelection: boolean
  /** The clicked column as configured (its label and whether it sorts). */
  columnConfig?: TableColumn
  refresh: () => void
  toggleSelection: (row: any) => void
  changeSort: (prop: string, order: 'desc' | 'asc') => void
  rowDelete: (row: any) => void
}

export function rowMenuEntries(items: readonly ContextMenuItem[], ctx: RowMenuContext): ContextMenuEntry[] {
  const { crud, row, rowKey } = ctx
  const label = crud.dict.label
  const prop = ctx.column?.property as string | undefined
  const sortable = !!ctx.columnConfig?.sortable && !!prop
  const colLabel = ctx.columnConfig?.label ?? ctx.column?.label ?? ''
  const selected = crud.selection.some((r) => r?.[rowKey] === row?.[rowKey])

  const entries = items.map((item): ContextMenuEntry | undefined => {
    if (typeof item === 'function') return item(row, ctx.column, ctx.event)
    if (item && typeof item === 'object') return item as ContextMenuEntry
    switch (item) {
      case 'refresh':
        return { label: label.refresh, callback: (close) => (close(), ctx.refresh()) }
      case 'edit':
      case 'update':
        return { label: label.update, hidden: !crud.getPermission('update'), callback: (close) => (close(), crud.rowEdit(row)) }
      case 'delete':
        return { label: label.delete, hidden: !crud.getPermission('delete'), callback: (close) => (close(), ctx.rowDelete(row)) }
      case 'info':
        return { label: label.info, hidden: !crud.getPermission('info'), callback: (close) => (close(), crud.rowInfo(row)) }
      case 'check':
        return {
          label: selected ? label.deselect : label.select,
          hidden: !ctx.hasSelection,
          callback: (close) => (close(), ctx.toggleSelection(row)),
        }
      case 'order-desc':
      case 'order-asc': {
        const order = item === 'order-desc' ? 'desc' : 'asc'
        return {
          label: `${colLabel} - ${order === 'desc' ? label.desc : label.asc}`,
          hidden: !sortable,
          callback: (close) => (close(), ctx.changeSort(prop!, order)),
        }
      }
      default:
        return undefined
    }
  })
  return entries.filter((e): e is ContextMenuEntry => !!e && !e.hidden)
}
