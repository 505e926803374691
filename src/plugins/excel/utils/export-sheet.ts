// Turns a CRUD table's columns and rows into a spreadsheet: which columns may be exported, the
// shown value of each cell (formatter, then dictionary label) and the workbook itself.
import { unref, type MaybeRef } from 'vue'
import * as XLSX from 'xlsx'

export interface DictEntry {
  label: string
  value: unknown
  children?: DictEntry[]
  [field: string]: unknown
}

/** What the export reads of a CRUD table column. */
export interface ExportColumn {
  label?: string
  prop?: string
  type?: string
  hidden?: MaybeRef<boolean | undefined>
  orderNum?: number
  dict?: MaybeRef<DictEntry[] | undefined>
  formatter?: (row: any, column: any, value: any, index: number) => unknown
  filterExport?: boolean
  'filter-export'?: boolean
  [field: string]: unknown
}

const NOT_DATA = ['selection', 'expand', 'index', 'op']

/** The columns offered for export, by `orderNum` ascending (stable). */
export function eligibleColumns(columns: ExportColumn[]): ExportColumn[] {
  return columns
    .map((column, i) => ({ column, i }))
    .filter(({ column: c }) => !unref(c.hidden) && !NOT_DATA.includes(String(c.type)) && !c.filterExport && !c['filter-export'] && !!c.prop)
    .sort((a, b) => (a.column.orderNum ?? 0) - (b.column.orderNum ?? 0) || a.i - b.i)
    .map(({ column }) => column)
}

/** The dictionary label of a value: its ancestors' labels and its own joined by " / ". */
export function dictLabel(entries: DictEntry[] | undefined, value: unknown): string | undefined {
  const walk = (list: DictEntry[] | undefined, trail: string[]): string | undefined => {
    for (const entry of list ?? []) {
      const path = [...trail, String(entry.label)]
      if (entry.value === value) return path.join(' / ')
      const found = walk(entry.children, path)
      if (found !== undefined) return found
    }
    return undefined
  }
  return walk(entries, [])
}

/** Rows with each chosen column's field shown as the table shows it. */
export function exportRows(rows: Record<string, unknown>[], columns: ExportColumn[]): Record<string, unknown>[] {
  return rows.map((row, index) => {
    const out = { ...row }
    for (const column of columns) {
      const prop = column.prop as string
      let value = out[prop]
      if (column.formatter) value = column.formatter(row, column, value, index)
      const dict = unref(column.dict)
      if (dict) value = dictLabel(dict, value) ?? value
      out[prop] = value
    }
    return out
  })
}

/** The sheet's rows: the labels, then one row per record. */
export function sheetRows(rows: Record<string, unknown>[], columns: ExportColumn[]): unknown[][] {
  return [columns.map((c) => c.label ?? c.prop ?? ''), ...rows.map((row) => columns.map((c) => row[c.prop as string]))]
}

function isEmpty(value: unknown) {
  return value === undefined || value === null || value === ''
}

/** Column widths in characters: 10 for an empty cell, twice the length for text that starts with
 * a wide character, else the length; the widest cell of each column wins. */
export function columnWidths(rows: unknown[][]): { wch: number }[] {
  const widths: number[] = []
  for (const row of rows) {
    row.forEach((value, c) => {
      const text = isEmpty(value) ? '' : String(value)
      const width = text === '' ? 10 : text.charCodeAt(0) > 255 ? text.length * 2 : text.length
      widths[c] = Math.max(widths[c] ?? 0, width)
    })
  }
  return widths.map((wch) => ({ wch }))
}

/** A sheet of text cells; empty cells are left out. */
export function buildSheet(rows: unknown[][], autoWidth = true): XLSX.WorkSheet {
  const sheet: XLSX.WorkSheet = {}
  let lastCol = 0
  rows.forEach((row, r) => {
    row.forEach((value, c) => {
      lastCol = Math.max(lastCol, c)
      if (isEmpty(value)) return
      sheet[XLSX.utils.encode_cell({ r, c })] = { t: 's', v: typeof value === 'object' ? JSON.stringify(value) : String(value) }
    })
  })
  sheet['!ref'] = XLSX.utils.encode_range({ s: { r: 0, c: 0 }, e: { r: Math.max(rows.length - 1, 0), c: lastCol } })
  if (autoWidth) sheet['!cols'] = columnWidths(rows)
  return sheet
}

/** The workbook's bytes: one sheet "SheetJS", no shared-string table. */
export function writeWorkbook(rows: unknown[][], bookType: XLSX.BookType = 'xlsx', autoWidth = true): ArrayBuffer {
  const book = XLSX.utils.book_new()
  XLSX.utils.book_append_sheet(book, buildSheet(rows, autoWidth), 'SheetJS')
  return XLSX.write(book, { bookType, bookSST: false, type: 'array' })
}

const two = (n: number) => String(n).padStart(2, '0')

/** "Doc（YYYY-MM-DD HH_mm_ss）" in local time. */
export function defaultFilename(now: Date = new Date()): string {
  const day = `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`
  const time = `${two(now.getHours())}_${two(now.getMinutes())}_${two(now.getSeconds())}`
  return `Doc（${day} ${time}）`
}

/** The saved file's name; a writer given no name uses "excel-list". */
export function exportFileName(name: string | undefined, bookType: string): string {
  return `${name || 'excel-list'}.${bookType}`
}
