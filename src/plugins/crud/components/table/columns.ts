// Drawing the table's columns: order and visibility, the operation column's buttons, headers with
// their search, and every data cell in its fixed order (slot, formatter, render, component,
// dictionary tags, text). Whatever a page's function returns is drawn as text or as elements.
import { h, nextTick, type Slots } from 'vue'
import { ElButton, ElIcon, ElTableColumn } from 'element-plus'
import { Close, Search } from '@element-plus/icons-vue'
import { get } from 'lodash-es'
import type { CrudContext } from '../../lib/context'
import { dictLookup, tagNodes, type DictLookup } from '../../lib/dict'
import { asContent, readValue, renderNode } from '../../lib/render'
import { useCrudConfig } from '../../lib/settings'
import { isEmptyValue, screen } from '../../lib/util'
import type { CellInterceptor, CellScope, OpButton, TableColumn } from './types'

const OWN_FIELDS = new Set([
  'hidden', 'orderNum', 'children', 'formatter', 'render', 'component', 'dict', 'dictColor', 'dictSeparator',
  'dictAllLevels', 'dictFormatter', 'search', 'buttons', 'edit', 'renderLabel', 'sortable', 'type',
])

export const SORT_DIRECTIONS = ['desc', 'asc', 'descending', 'ascending']

/** Columns resolved (reactive values read, functions called), ordered by `orderNum` (stable), hidden
 * ones dropped; children likewise. */
export function visibleColumns(list: readonly unknown[] | undefined): TableColumn[] {
  const resolved = (Array.isArray(list) ? list : [])
    .map((c) => readValue<TableColumn>(c))
    .filter((c): c is TableColumn => !!c && typeof c === 'object')
  return resolved
    .map((c, i) => ({ c, i, n: Number(c.orderNum) || 0 }))
    .sort((a, b) => a.n - b.n || a.i - b.i)
    .map((x) => x.c)
    .filter((c) => !c.hidden)
}

/** Every column of the list, sub-columns included. */
export function allColumns(list: readonly unknown[] | undefined): TableColumn[] {
  const out: TableColumn[] = []
  const walk = (cols: readonly unknown[] | undefined) => {
    for (const raw of cols ?? []) {
      const c = readValue<TableColumn>(raw)
      if (!c || typeof c !== 'object') continue
      out.push(c)
      if (Array.isArray(c.children)) walk(c.children)
    }
  }
  walk(list)
  return out
}

export interface ColumnRenderContext {
  crud: CrudContext | undefined
  slots: Slots
  interceptors: CellInterceptor[]
  /** Fields of the header searches that are in input mode. */
  searching: Record<string, boolean>
  sortRefresh: () => boolean
  rowDelete: (row: any) => void
  /** The table is too narrow for its right-fixed columns: they scroll with the rest. */
  unfixRight?: () => boolean
}

/** What the table's middle keeps at least, between its fixed columns, for the columns that scroll. */
export const MIN_SCROLLING_WIDTH = 200

const widthOf = (c: TableColumn, fallback: number): number => {
  const n = parseFloat(String((c as any).width ?? (c as any).minWidth ?? ''))
  return Number.isFinite(n) ? n : fallback
}

/**
 * Whether a table `tableWidth` wide can keep its right-fixed columns (the operation column among
 * them) fixed: the left-fixed columns, which say which row is which, always stay; the right-fixed
 * ones are let go when, together, the fixed columns would leave the scrolling middle less than
 * `MIN_SCROLLING_WIDTH`. An unknown width (not drawn yet) keeps them.
 */
export function rightFixedFits(list: readonly unknown[] | undefined, tableWidth: number | undefined, opWidth: number | string): boolean {
  if (!tableWidth) return true
  const cols = visibleColumns(list)
  const hasLeftFixed = cols.some((c) => (c as any).fixed === 'left' || (c as any).fixed === true)
  let fixed = 0
  for (const c of cols) {
    const f = (c as any).fixed
    if (c.type === 'op') fixed += widthOf(c, parseFloat(String(opWidth)) || 180)
    else if (f === 'right') fixed += widthOf(c, 80)
    // The widget fixes the selection column too once another column is fixed on the left.
    else if (f === 'left' || f === true || ((c.type === 'selection' || c.type === 'index') && hasLeftFixed)) fixed += widthOf(c, 48)
  }
  return tableWidth - fixed >= MIN_SCROLLING_WIDTH
}

function widgetFields(col: TableColumn): Record<string, any> {
  const out: Record<string, any> = {}
  for (const [key, value] of Object.entries(col)) if (!OWN_FIELDS.has(key)) out[key] = value
  return out
}

function sortableOf(col: TableColumn, sortRefresh: boolean): any {
  if (typeof col.sortable === 'string' && SORT_DIRECTIONS.includes(col.sortable)) return sortRefresh ? 'custom' : true
  return col.sortable
}

function stop(e: Event) {
  e.stopPropagation()
}

function dictList(col: TableColumn): any[] {
  const v = readValue<any>(col.dict)
  return Array.isArray(v) ? v : []
}

/** A value as the text of a cell: nothing for an empty value, a record as JSON, never markup. */
export function cellText(value: unknown): string {
  if (isEmptyValue(value)) return ''
  if (Array.isArray(value)) return value.map(cellText).join('')
  return String(asContent(value))
}

/** Whether the table widget can draw the column's cells as text by itself: no slot, formatter,
 * render function, component, dictionary or plugin takes part. Such a cell is drawn without a
 * slot of ours, so it costs what a bare table's cell costs. */
function plainText(col: TableColumn, ctx: Pick<ColumnRenderContext, 'slots' | 'interceptors'>): boolean {
  return (
    ctx.interceptors.length === 0 &&
    !ctx.slots[`column-${col.prop}`] &&
    typeof col.formatter !== 'function' &&
    typeof col.render !== 'function' &&
    !col.component &&
    col.dict === undefined
  )
}

/** A data cell in the fixed order: formatter, render, component, dictionary tags, text. */
export function drawCell(col: TableColumn, scope: CellScope, ctx: Pick<ColumnRenderContext, 'slots'>): any {
  const { row, column, $index } = scope
  const value = col.prop ? get(row, col.prop) : undefined
  if (typeof col.formatter === 'function') return asContent(col.formatter(row, column, value, $index))
  if (typeof col.render === 'function') return asContent(col.render(row, column, value, $index))
  if (col.component) {
    return renderNode(col.component, { scope: row, prop: col.prop, slots: ctx.slots as any, _data: { column: col, index: $index, row } })
  }
  if (col.dict !== undefined) {
    const lookup = columnLookup(col)
    if (typeof col.dictFormatter === 'function') return asContent(col.dictFormatter(lookup(value, true)))
    return tagNodes(lookup(value))
  }
  return isEmptyValue(value) ? '' : asContent(value)
}

const lookups = new WeakMap<TableColumn, { key: unknown[]; lookup: DictLookup }>()

/** The column's dictionary lookup, made once for the cells of its current option list. Each cell
 * still reads the list, so a dictionary that arrives or changes later redraws the cells. */
function columnLookup(col: TableColumn): DictLookup {
  const list = dictList(col)
  const key = [list, list.length, col.dictSeparator, col.dictAllLevels, col.dictColor]
  const kept = lookups.get(col)
  if (kept && kept.key.every((k, i) => k === key[i])) return kept.lookup
  const lookup = dictLookup(list, {
    separator: col.dictSeparator ?? ',',
    allLevels: col.dictAllLevels !== false,
    colors: col.dictColor ? useCrudConfig().style.colors : undefined,
  })
  lookups.set(col, { key, lookup })
  return lookup
}

function opButtons(col: TableColumn, scope: CellScope, ctx: ColumnRenderContext): any[] {
  const crud = ctx.crud
  const label = crud?.dict.label ?? useCrudConfig().dict.label
  const size = useCrudConfig().style.size || 'small'
  const can = (key: string) => crud?.getPermission(key) ?? false
  const list = typeof col.buttons === 'function' ? col.buttons(scope) : (col.buttons ?? ['edit', 'delete'])
  return (Array.isArray(list) ? list : []).map((entry: any, i: number) => {
    if (entry === 'info') {
      return can('info') ? h(ElButton, { key: i, plain: true, size, onClick: () => crud?.rowInfo(scope.row) }, () => label.info) : null
    }
    if (entry === 'edit') {
      return can('update')
        ? h(ElButton, { key: i, text: true, type: 'primary', size, onClick: () => crud?.rowEdit(scope.row) }, () => label.update)
        : null
    }
    if (entry === 'delete') {
      return can('delete')
        ? h(ElButton, { key: i, text: true, type: 'danger', size, onClick: () => ctx.rowDelete(scope.row) }, () => label.delete)
        : null
    }
    if (entry && typeof entry === 'object' && !('__v_isVNode' in entry)) {
      const b = entry as OpButton
      if (b.hidden) return null
      if (!b.name) {
        return h(
          ElButton,
          { key: i, text: true, type: b.type as any, size, ...(b.props ?? {}), onClick: () => b.onClick?.(scope) },
          () => String(b.label ?? ''),
        )
      }
    }
    return renderNode(entry, { scope, slots: ctx.slots as any })
  })
}

function headerSearch(col: TableColumn, header: any, ctx: ColumnRenderContext): any {
  const search = col.search!
  const prop = col.prop ?? ''
  const run = () => void ctx.crud?.refresh({ page: 1, [prop]: isEmptyValue(search.value) ? undefined : search.value })

  if (!ctx.searching[prop]) {
    return h('div', { class: 'cl-table-header__search', onClick: (e: Event) => {
      e.stopPropagation()
      ctx.searching[prop] = true
    } }, [
      h(ElIcon, { class: 'cl-table-header__icon' }, () => h(search.icon ?? Search)),
      h('span', typeof col.renderLabel === 'function' ? asContent(col.renderLabel(header)) : String(col.label ?? '')),
    ])
  }

  const desc = typeof search.component === 'string' ? { name: search.component } : { ...(search.component as any) }
  desc.props = {
    ...(typeof desc.props === 'object' ? desc.props : {}),
    clearable: true,
    onChange: (v: unknown) => {
      search.value = v
      if (search.refreshOnChange) run()
    },
  }
  desc.ref = (el: any) => void nextTick(() => el?.focus?.())
  return h('div', { class: 'cl-table-header__search is-input', onClick: stop }, [
    h('div', { class: 'cl-table-header__input' }, renderNode(desc, { scope: search, prop: 'value', field: null })),
    h(ElIcon, { class: 'cl-table-header__close', onClick: () => {
      ctx.searching[prop] = false
      if (!isEmptyValue(search.value)) {
        search.value = undefined
        run()
      }
    } }, () => h(Close)),
  ])
}

function intercepted(ctx: ColumnRenderContext, kind: 'cell' | 'op', col: TableColumn, scope: CellScope): any {
  for (const fn of ctx.interceptors) {
    const out = fn(kind, col, scope)
    if (out !== undefined) return out
  }
  return undefined
}

function drawColumn(col: TableColumn, key: string, ctx: ColumnRenderContext): any {
  const cfg = useCrudConfig().style.table.column
  const base = { align: cfg.align, headerAlign: cfg.align }

  if (col.type === 'op') {
    return h(
      ElTableColumn,
      {
        key,
        label: ctx.crud?.dict.label.op ?? useCrudConfig().dict.label.op,
        width: cfg.opWidth,
        fixed: screen.isMini ? false : 'right',
        ...base,
        ...widgetFields(col),
        ...(ctx.unfixRight?.() ? { fixed: false } : {}),
      },
      {
        default: (scope: CellScope) =>
          h('div', { class: 'cl-table__op', onClick: stop }, intercepted(ctx, 'op', col, scope) ?? opButtons(col, scope, ctx)),
      },
    )
  }

  if (col.type === 'selection' || col.type === 'index') {
    return h(ElTableColumn, { key, type: col.type, ...base, ...widgetFields(col) })
  }

  const children = Array.isArray(col.children) ? visibleColumns(col.children) : []
  const header = (scope: any) => {
    const slot = ctx.slots[`header-${col.prop}`]
    if (slot) return slot(scope)
    if (col.search?.component) return headerSearch(col, scope, ctx)
    return String(col.label ?? '')
  }
  const fields: Record<string, any> = { key, ...base, ...widgetFields(col), sortable: sortableOf(col, ctx.sortRefresh()) }
  if (fields.fixed === 'right' && ctx.unfixRight?.()) fields.fixed = false
  if (children.length) {
    return h(ElTableColumn, fields, { header, default: () => children.map((c, i) => drawColumn(c, `${key}-${i}`, ctx)) })
  }
  // A text column is drawn by the widget itself, through a formatter that keeps our text rules.
  if (plainText(col, ctx)) return h(ElTableColumn, { ...fields, formatter: plainFormatter }, { header })

  const slotName = `column-${col.prop}`
  return h(ElTableColumn, fields, {
    header,
    default: (scope: CellScope) => {
      const slot = ctx.slots[slotName]
      if (slot) return slot({ ...scope, item: col })
      return intercepted(ctx, 'cell', col, scope) ?? drawCell(col, scope, ctx)
    },
  })
}

function plainFormatter(_row: unknown, _column: unknown, value: unknown): string {
  return cellText(value)
}

/** The columns as table-column elements. Their keys carry the visible order, so a reordering
 * creates them anew (the table widget takes a column's place only when it is created). */
export function drawColumns(list: readonly unknown[], ctx: ColumnRenderContext): any[] {
  const cols = visibleColumns(list)
  // Letting the right-fixed columns go moves them: the widget takes a column's place only when
  // it is created.
  const order = cols.map((c) => c.prop ?? c.type ?? '').join('|') + (ctx.unfixRight?.() ? '|unfixed' : '')
  return cols.map((c, i) => drawColumn(c, `${order}#${i}`, ctx))
}
