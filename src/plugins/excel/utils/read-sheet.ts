// Turns a workbook file's bytes into the import table's rows: every sheet's rows in sheet order,
// each row an object from column header to cell text.
import * as XLSX from 'xlsx'
import { decodeText } from './encoding'

export type ImportRow = Record<string, string | number | boolean | undefined> & { _index: number; _edit?: boolean }

export interface ParsedSheet {
  /** The first sheet's column headers, in its cell order. */
  header: string[]
  list: ImportRow[]
}

export const SPREADSHEET_EXTENSIONS = ['xlsx', 'xls', 'csv']

/** The extension of a file name, lower-cased: "Data.CSV" is a CSV file. */
export function sheetExtension(name: string): string {
  const bare = String(name ?? '').split(/[?#]/)[0]
  const dot = bare.lastIndexOf('.')
  return dot < 0 ? '' : bare.slice(dot + 1).toLowerCase()
}

function two(n: number) {
  return String(n).padStart(2, '0')
}

// Number formats repeat down a column: decide once per format whether it shows a date.
const dateFormats = new Map<string, boolean>()
function isDateFormat(format: string): boolean {
  const known = dateFormats.get(format)
  if (known !== undefined) return known
  const isDate = XLSX.SSF.is_date(format)
  dateFormats.set(format, isDate)
  return isDate
}

function cellText(cell: XLSX.CellObject | undefined): string {
  if (!cell || cell.v === undefined || cell.v === null) return ''
  if (cell.v instanceof Date) return `${cell.v.getFullYear()}-${two(cell.v.getMonth() + 1)}-${two(cell.v.getDate())}`
  if (cell.t === 'n' && typeof cell.z === 'string' && isDateFormat(cell.z)) return XLSX.SSF.format('yyyy-mm-dd', cell.v)
  if (typeof cell.w === 'string') return cell.w
  return String(cell.v)
}

/** Keys of a sheet's columns from its first row: blank headers and repeats get a suffix. */
function columnKeys(sheet: XLSX.WorkSheet, range: XLSX.Range): { keys: string[]; present: boolean[] } {
  const seen = new Map<string, number>()
  const keys: string[] = []
  const present: boolean[] = []
  for (let c = range.s.c; c <= range.e.c; c++) {
    const cell = sheet[XLSX.utils.encode_cell({ r: range.s.r, c })]
    const text = cellText(cell)
    const base = text === '' ? '__EMPTY' : text
    const count = seen.get(base) ?? 0
    seen.set(base, count + 1)
    keys.push(count === 0 ? base : `${base}_${count}`)
    present.push(text !== '')
  }
  return { keys, present }
}

function sheetRows(sheet: XLSX.WorkSheet): { header: string[]; rows: Record<string, string>[] } {
  if (!sheet?.['!ref']) return { header: [], rows: [] }
  const range = XLSX.utils.decode_range(sheet['!ref'])
  const { keys, present } = columnKeys(sheet, range)
  const rows: Record<string, string>[] = []
  for (let r = range.s.r + 1; r <= range.e.r; r++) {
    const values = keys.map((_, i) => cellText(sheet[XLSX.utils.encode_cell({ r, c: range.s.c + i })]))
    if (values.every((v) => v === '')) continue
    // fromEntries defines own fields, so a header such as "__proto__" stays an ordinary key.
    rows.push(Object.fromEntries(keys.map((k, i) => [k, values[i]])))
  }
  return { header: keys.filter((_, i) => present[i]), rows }
}

/** Parses xlsx, xls or csv bytes. Throws when the contents do not parse. */
export function parseSpreadsheet(bytes: Uint8Array, extension: string): ParsedSheet {
  const book =
    extension === 'csv'
      ? XLSX.read(decodeText(bytes), { type: 'string', raw: true, dense: false })
      : XLSX.read(bytes, { type: 'array', dateNF: 'yyyy-mm-dd', dense: false })
  let header: string[] = []
  const list: ImportRow[] = []
  book.SheetNames.forEach((name, i) => {
    const { header: own, rows } = sheetRows(book.Sheets[name])
    if (i === 0) header = own
    for (const row of rows) list.push({ ...row, _index: list.length } as ImportRow)
  })
  return { header, list }
}
