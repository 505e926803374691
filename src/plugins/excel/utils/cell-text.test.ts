// Dates in imported sheets: whatever number format a date cell carries, and in whichever file
// format and time zone, it reads as "yyyy-mm-dd"; times and plain numbers keep their own text.
import { afterEach, describe, expect, it } from 'vitest'
import { dateParts } from './cell-text'
import { editPart, table, workbook } from '../test/books'

// 2024-03-05, and the same day at 06:00.
const DAY = 45356
const MORNING = 45356.25
const n = (v: number, z: string) => ({ t: 'n' as const, v, z })

describe('date cells', () => {
  const formats: [string, number, string][] = [
    ['m/d/yy', DAY, '2024-03-05'],
    ['yyyy/m/d', DAY, '2024-03-05'],
    ['yyyy"年"m"月"d"日"', DAY, '2024-03-05'],
    ['d-mmm-yy', DAY, '2024-03-05'],
    ['[$-F800]dddd\\,\\ mmmm\\ dd\\,\\ yyyy', DAY, '2024-03-05'],
    ['[DBNum1][$-804]yyyy"年"m"月"d"日"', DAY, '2024-03-05'],
    ['[$-409]mmm-yy;@', DAY, '2024-03-05'],
    ['e"年"m"月"d"日"', DAY, '2024-03-05'],
    ['m/d/yy h:mm', MORNING, '2024-03-05 06:00'],
    ['yyyy-mm-dd hh:mm:ss', MORNING, '2024-03-05 06:00:00'],
    ['h:mm', MORNING, '6:00'],
    ['[h]:mm:ss', 1.5, '36:00:00'],
    ['0.00', MORNING, '45356.25'],
    ['General', DAY, '45356'],
  ]
  const rows = [['f'], ...formats.map(([z, v]) => [n(v, z)])]
  const expected = formats.map(([, , text]) => text)

  it.each(['xlsx', 'xlsm', 'xlsb', 'xls', 'biff8'] as const)('a %s file: every date as yyyy-mm-dd, times and numbers as formatted', (bookType) => {
    const { list } = table(workbook({ s: rows }, bookType), bookType)
    expect(list.map((r) => r.f)).toEqual(expected)
  })

  it('the 1904 date system', () => {
    const bytes = workbook({ s: [['d'], [n(DAY - 1462, 'yyyy/m/d')]] }, 'xlsx', { WBProps: { date1904: true } })
    expect(table(bytes, 'xlsx').list[0].d).toBe('2024-03-05')
  })

  it('an East Asian built-in date style, named by its number only, from its first cell on', () => {
    // Spreadsheet programs write these styles as bare numbers (57, 31 …) without their format.
    let bytes = workbook({ s: [['d'], [n(DAY, 'm/d/yy')], [n(DAY + 1, 'm/d/yy')], [n(7, '0.00')]] })
    bytes = editPart(bytes, 'xl/styles.xml', (xml) => xml.replace(/numFmtId="14"/g, 'numFmtId="57"'))
    expect(table(bytes, 'xlsx').list.map((r) => r.d)).toEqual(['2024-03-05', '2024-03-06', '7.00'])
  })
})

describe('OpenDocument dates in any time zone', () => {
  const zone = process.env.TZ
  afterEach(() => {
    if (zone === undefined) delete process.env.TZ
    else process.env.TZ = zone
  })

  /** An OpenDocument sheet with one date cell and one date-time cell, as an office suite writes them. */
  function ods() {
    const bytes = workbook({ s: [['d', 't'], [new Date(2024, 2, 5), new Date(2024, 2, 5, 10, 30)]] }, 'ods')
    return editPart(bytes, 'content.xml', (xml) => {
      const values = ['2024-03-05', '2024-03-05T10:30:00']
      return xml.replace(/office:date-value="[^"]*"/g, () => `office:date-value="${values.shift()}"`)
    })
  }

  it.each(['UTC', 'Asia/Shanghai', 'America/New_York', 'America/Los_Angeles', 'Pacific/Kiritimati', 'Pacific/Pago_Pago'])('%s', (tz) => {
    process.env.TZ = tz
    expect(table(ods(), 'ods').list).toEqual([{ d: '2024-03-05', t: '2024-03-05', _index: 0 }])
  })
})

describe('reading number formats', () => {
  it.each([
    ['yyyy-mm-dd', { date: true, time: false, seconds: false }],
    ['m/d/yy h:mm AM/PM', { date: true, time: true, seconds: false }],
    ['mm:ss', { date: false, time: true, seconds: true }],
    ['上午/下午h"时"mm"分"', { date: false, time: true, seconds: false }],
    ['mmmm', { date: true, time: false, seconds: false }],
    ['"day "0', { date: false, time: false, seconds: false }],
    ['#,##0.00;[Red]-#,##0.00', { date: false, time: false, seconds: false }],
  ])('%s', (format, parts) => {
    expect(dateParts(format)).toEqual(parts)
  })
})
