// The text of one spreadsheet cell as the import table shows it: numbers as their format shows
// them, and every date, whatever its format, as "yyyy-mm-dd" (with the time when the format shows
// one). Dates are worked out from the stored serial number, never through a Date object, so the
// machine's time zone cannot move a day.
import * as XLSX from 'xlsx'

interface DateParts {
  date: boolean
  time: boolean
  seconds: boolean
}

const NO_DATE: DateParts = { date: false, time: false, seconds: false }

// Number formats repeat down a column: read each once.
const formatParts = new Map<string, DateParts>()

/** What a number format shows of a serial number: a date, a time of day, seconds. */
export function dateParts(format: string): DateParts {
  const known = formatParts.get(format)
  if (known) return known
  let parts = NO_DATE
  if (XLSX.SSF.is_date(format)) {
    const codes = format
      .replace(/"[^"]*"/g, '')
      .replace(/\\./g, '')
      .replace(/[_*]./g, '')
      // Elapsed hours, minutes or seconds ("[h]") are times; colours and locales are not codes.
      .replace(/\[(h+|m+|s+)\]/gi, '$1')
      .replace(/\[[^\]]*\]/g, '')
      .split(';')[0]
      .toLowerCase()
    const ampm = /a\/p|am\/pm|上午\/下午/.test(codes)
    const date = /[ydegb]/.test(codes.replace(/am\/pm|a\/p/g, '')) || /m{3,}/.test(codes)
    const time = ampm || /[hs]/.test(codes)
    parts = { date, time, seconds: /s/.test(codes) }
  }
  formatParts.set(format, parts)
  return parts
}

// Formats that old workbooks name by number only (mostly the East Asian date styles); the reader
// shows such a cell in one of these and, for its first cell, names no format at all.
const IMPLICIT_DATE_FORMATS = ['m/d/yy', 'd-mmm-yy', 'd-mmm', 'mmm-yy', 'm/d/yy h:mm']

function implicitDateFormat(cell: XLSX.CellObject, date1904: boolean): string | undefined {
  if (typeof cell.w !== 'string' || typeof cell.v !== 'number') return undefined
  return IMPLICIT_DATE_FORMATS.find((format) => {
    try {
      return XLSX.SSF.format(format, cell.v as number, { date1904 }) === cell.w
    } catch {
      return false
    }
  })
}

function serialText(serial: number, parts: DateParts, date1904: boolean): string | undefined {
  const layout = parts.time ? (parts.seconds ? 'yyyy-mm-dd hh:mm:ss' : 'yyyy-mm-dd hh:mm') : 'yyyy-mm-dd'
  try {
    return XLSX.SSF.format(layout, serial, { date1904 })
  } catch {
    return undefined
  }
}

export interface CellTextOptions {
  date1904?: boolean
  /** Maps a stored serial to the one the file meant (see `odsDateSerial`). */
  serial?: (serial: number) => number
}

/** The cell as text; empty cells give "". */
export function cellText(cell: XLSX.CellObject | undefined, options: CellTextOptions = {}): string {
  if (!cell || cell.v === undefined || cell.v === null) return ''
  const date1904 = !!options.date1904
  if (cell.t === 'n' && typeof cell.v === 'number') {
    const format = typeof cell.z === 'string' ? cell.z : implicitDateFormat(cell, date1904)
    const parts = format ? dateParts(format) : NO_DATE
    if (parts.date) {
      const serial = options.serial ? options.serial(cell.v) : cell.v
      const text = serialText(serial, parts, date1904)
      if (text !== undefined) return text
    }
  }
  if (typeof cell.w === 'string') return cell.w
  return String(cell.v)
}

const DAY = 24 * 60 * 60 * 1000
const BASE = new Date(1899, 11, 30, 0, 0, 0)

/**
 * The serial of an OpenDocument date cell. The reader turns a date without a time ("2024-03-05")
 * into a serial through a Date at midnight UTC and the local time zone, which lands on the day
 * before west of Greenwich. This undoes exactly that step and leaves any other serial alone.
 */
export function odsDateSerial(serial: number): number {
  // Offsets reach from -12 to +14 hours, and the zone's offset in 1899 adds its own: look two days around.
  for (let day = Math.floor(serial) - 2; day <= Math.ceil(serial) + 2; day++) {
    const utcMidnight = new Date(Date.UTC(1899, 11, 30) + day * DAY)
    const read = (utcMidnight.getTime() - (BASE.getTime() + (utcMidnight.getTimezoneOffset() - BASE.getTimezoneOffset()) * 60000)) / DAY
    if (Math.abs(read - serial) < 1e-9) return day
  }
  return serial
}
