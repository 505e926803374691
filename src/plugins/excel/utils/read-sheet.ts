// Turns a workbook file's bytes into the import table: every sheet's rows in sheet order, each
// cell as text. Runs in the import's worker; the result is packed (one text and the cells' end
// offsets) so that handing 50,000 rows to the page costs one copy instead of 50,000 objects.
import * as XLSX from 'xlsx'
import { cellText, odsDateSerial, type CellTextOptions } from './cell-text'
import { decodeText } from './encoding'
import { columnKeys } from './sheet-rows'
import { unzippedSize } from './zip-sizes'

/** Bounds of one import; a file beyond any of them is refused before the table is built. */
export const SHEET_LIMITS = {
  /** Columns of a sheet, counted over the cells it really has. */
  columns: 1_000,
  /** Data rows over all sheets. */
  rows: 500_000,
  /** Characters of all cell texts together (a small workbook can repeat one long text). */
  text: 100_000_000,
  /** Bytes of a zip package's parts once unpacked (a few MB can unpack to gigabytes). */
  unzipped: 200_000_000,
}

export type SheetLimits = typeof SHEET_LIMITS

/** A file beyond a bound: which one, and the bound. */
export class SheetLimitError extends Error {
  constructor(
    readonly limit: keyof SheetLimits,
    readonly max: number,
  ) {
    super(`${limit} > ${max}`)
  }
}

/** Files read as text, with their encoding detected; any other file goes to the workbook reader. */
export const TEXT_EXTENSIONS = ['csv', 'tsv', 'txt']

/** The extension of a file name, lower-cased: "Data.CSV" is a CSV file. */
export function sheetExtension(name: string): string {
  const bare = String(name ?? '').split(/[?&#]/)[0]
  const dot = bare.lastIndexOf('.')
  return dot < 0 ? '' : bare.slice(dot + 1).toLowerCase()
}

export interface PackedSheet {
  /** The first sheet's column headers, in its cell order (blank ones left out). */
  header: string[]
  /** Per sheet, in order: the key of each column and how many rows it gave. */
  sheets: { keys: string[]; rows: number }[]
  /** All cell texts, row after row, sheet after sheet. */
  text: string
  /** Where each cell's text ends in `text`. */
  ends: Uint32Array
}

type Row = (XLSX.CellObject | undefined)[] | undefined

/** The cells a dense sheet really has: its first and last row and column. */
function usedRange(rows: Row[]) {
  let top = -1
  let bottom = -1
  let left = Infinity
  let right = -1
  for (let r = 0; r < rows.length; r++) {
    const row = rows[r]
    if (!row) continue
    for (let c = 0; c < row.length; c++) {
      const cell = row[c]
      if (!cell || cell.v === undefined || cell.v === null) continue
      if (top < 0) top = r
      bottom = r
      if (c < left) left = c
      break
    }
    for (let c = row.length - 1; c > right; c--) {
      const cell = row[c]
      if (cell && cell.v !== undefined && cell.v !== null) {
        right = c
        break
      }
    }
  }
  return top < 0 ? undefined : { top, bottom, left, right }
}

/** The sheet of that name, even when the name is one that plain objects already carry. */
function sheetNamed(book: XLSX.WorkBook, name: string): Row[] | undefined {
  const sheets = book.Sheets as Record<string, unknown>
  const sheet = Object.prototype.hasOwnProperty.call(sheets, name) ? sheets[name] : name === '__proto__' ? Object.getPrototypeOf(sheets) : undefined
  return Array.isArray(sheet) ? (sheet as Row[]) : undefined
}

function isOpenDocument(bytes: Uint8Array): boolean {
  const head = new TextDecoder('latin1').decode(bytes.subarray(0, 4096))
  return /opendocument\.spreadsheet|urn:oasis:names:tc:opendocument/.test(head)
}

function readBook(bytes: Uint8Array, extension: string, limits: SheetLimits): XLSX.WorkBook {
  // One row more than allowed (and the header): enough to tell that a sheet is too long.
  const common = { dense: true, sheetRows: limits.rows + 2, cellHTML: false, cellStyles: false } as const
  if (TEXT_EXTENSIONS.includes(extension)) return XLSX.read(decodeText(bytes), { ...common, type: 'string', raw: true })
  const unzipped = unzippedSize(bytes)
  if (unzipped !== undefined && unzipped > limits.unzipped) throw new SheetLimitError('unzipped', limits.unzipped)
  return XLSX.read(bytes, { ...common, type: 'array', cellNF: true, cellFormula: false, dateNF: 'yyyy-mm-dd' })
}

/** Parses the bytes of a spreadsheet or text file. Throws when they do not parse or a bound is passed. */
export function parseSpreadsheet(bytes: Uint8Array, extension: string, limits: SheetLimits = SHEET_LIMITS): PackedSheet {
  const book = readBook(bytes, extension, limits)
  const textOptions: CellTextOptions = {
    date1904: !!(book.Workbook?.WBProps as { date1904?: boolean } | undefined)?.date1904,
    serial: isOpenDocument(bytes) ? odsDateSerial : undefined,
  }
  const texts: string[] = []
  const ends: number[] = []
  const sheets: PackedSheet['sheets'] = []
  let header: string[] = []
  let length = 0
  let rowCount = 0
  book.SheetNames.forEach((name, index) => {
    const rows = sheetNamed(book, name)
    const range = rows && usedRange(rows)
    if (!rows || !range) {
      sheets.push({ keys: [], rows: 0 })
      return
    }
    // The reader stops one row past the bound and says how far the sheet went: a sheet that
    // reaches that row has more rows than allowed, even when some of them are blank.
    const extent = (rows as { '!fullref'?: string })['!fullref'] ?? (rows as { '!ref'?: string })['!ref']
    if (rows.length >= limits.rows + 2 || (extent && XLSX.utils.decode_range(extent).e.r >= limits.rows + 1)) {
      throw new SheetLimitError('rows', limits.rows)
    }
    const width = range.right - range.left + 1
    if (width > limits.columns) throw new SheetLimitError('columns', limits.columns)
    const head = rows[range.top] ?? []
    const { keys, present } = columnKeys(Array.from({ length: width }, (_, i) => cellText(head[range.left + i], textOptions)))
    if (index === 0) header = keys.filter((_, i) => present[i])
    let given = 0
    const line: string[] = new Array(width)
    for (let r = range.top + 1; r <= range.bottom; r++) {
      const row = rows[r]
      if (!row) continue
      let blank = true
      for (let i = 0; i < width; i++) {
        const text = cellText(row[range.left + i], textOptions)
        line[i] = text
        if (text !== '') blank = false
      }
      if (blank) continue
      if (++rowCount > limits.rows) throw new SheetLimitError('rows', limits.rows)
      for (const text of line) {
        length += text.length
        if (length > limits.text) throw new SheetLimitError('text', limits.text)
        texts.push(text)
        ends.push(length)
      }
      given++
    }
    sheets.push({ keys, rows: given })
  })
  return { header, sheets, text: texts.join(''), ends: Uint32Array.from(ends) }
}
