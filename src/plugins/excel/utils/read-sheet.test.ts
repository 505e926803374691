// Reading spreadsheets for the import: xlsx with several sheets, CSV in UTF-8, GBK and UTF-16,
// upper-case extensions, and the files that are refused.
import { describe, expect, it, vi } from 'vitest'
import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import * as XLSX from 'xlsx'
import { detectEncoding } from './encoding'
import { parseSpreadsheet } from './read-sheet'
import { readSpreadsheet } from './read-file'

// Messages read as in "zh-cn" whether or not the message table is gathered.
vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

// Small files written in the encodings a spreadsheet program saves CSV in.
const fixture = (name: string) => new Uint8Array(readFileSync(resolve('src/plugins/excel/utils/fixtures', name)))

function workbook(sheets: Record<string, unknown[][]>): Uint8Array {
  const book = XLSX.utils.book_new()
  for (const [name, rows] of Object.entries(sheets)) XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows, { cellDates: true }), name)
  return new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx' }))
}

function file(bytes: Uint8Array | string, name: string, size?: number) {
  const f = new File([bytes], name)
  if (size !== undefined) Object.defineProperty(f, 'size', { value: size })
  return f
}

const CITIES = [
  { 姓名: '张三', 城市: '北京', 备注: '住在东城区, 二环内', _index: 0 },
  { 姓名: '李四', 城市: '上海', 备注: '无', _index: 1 },
]

describe('parsing', () => {
  it('an xlsx workbook: rows of every sheet in order, headers of the first, dates and empty cells as text', () => {
    const bytes = workbook({
      first: [
        ['名称', '日期', '数量', '__proto__'],
        ['a', new Date(2024, 0, 5), 3.5, 'x'],
        [],
        ['b', null, 7, ''],
      ],
      second: [
        ['名称', '其他'],
        ['c', 'q'],
      ],
    })
    const { header, list } = parseSpreadsheet(bytes, 'xlsx')
    expect(header).toEqual(['名称', '日期', '数量', '__proto__'])
    expect(list).toEqual([
      { 名称: 'a', 日期: '2024-01-05', 数量: '3.5', ['__proto__']: 'x', _index: 0 },
      { 名称: 'b', 日期: '', 数量: '7', ['__proto__']: '', _index: 1 },
      { 名称: 'c', 其他: 'q', _index: 2 },
    ])
    // A header named "__proto__" is an ordinary field, not the row's prototype.
    expect(Object.getPrototypeOf(list[0])).toBe(Object.prototype)
  })

  it('blank and repeated headers get their own keys', () => {
    const { header, list } = parseSpreadsheet(workbook({ s: [['a', '', 'a'], ['1', '2', '3']] }), 'xlsx')
    expect(header).toEqual(['a', 'a_1'])
    expect(list[0]).toEqual({ a: '1', __EMPTY: '2', a_1: '3', _index: 0 })
  })

  it.each([
    ['UTF-8', new TextEncoder().encode('姓名,城市,备注\n张三,北京,"住在东城区, 二环内"\n李四,上海,无\n'), 'utf-8'],
    ['GBK', fixture('gbk.csv'), 'gb18030'],
    ['UTF-16', fixture('utf16.csv'), 'utf-16le'],
  ])('a CSV file in %s', (_, bytes, encoding) => {
    expect(detectEncoding(bytes)).toBe(encoding)
    expect(parseSpreadsheet(bytes, 'csv')).toEqual({ header: ['姓名', '城市', '备注'], list: CITIES })
  })

  it('a short GBK file the detector cannot place still reads as Chinese', () => {
    expect(parseSpreadsheet(fixture('gbk-short.csv'), 'csv')).toEqual({ header: ['名称', '值'], list: [{ 名称: '一', 值: '二', _index: 0 }] })
  })

  it('CSV values stay as written (no number or date conversion)', () => {
    const { list } = parseSpreadsheet(new TextEncoder().encode('code,day\n0012,2024-01-05\n'), 'csv')
    expect(list[0]).toEqual({ code: '0012', day: '2024-01-05', _index: 0 })
  })
})

describe('reading a chosen file', () => {
  it('an upper-case ".CSV" is detected and decoded like any CSV', async () => {
    const sheet = await readSpreadsheet(file(fixture('gbk.csv'), 'CITIES.CSV'), { limitSize: 10 })
    expect(sheet.list).toEqual(CITIES)
  })

  it.each([
    ['a file of the size limit', file('a,b', 'big.xlsx', 10 * 1024 * 1024), '上传文件大小不能超过 10MB!'],
    ['another kind of file', file('a,b', 'notes.txt'), 'notes.txt文件格式错误：.txt'],
    ['a workbook that does not parse', file(new Uint8Array([0x50, 0x4b, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8]), 'broken.xlsx'), /^broken\.xlsx文件格式错误：.+/],
    ['a sheet without rows', file('姓名,城市\n', 'empty.csv'), 'empty.csv文件格式错误：No Data'],
    ['an empty file', file('', 'nothing.xlsx'), /^nothing\.xlsx文件格式错误：.+/],
  ])('%s is refused with a message', async (_, f, message) => {
    await expect(readSpreadsheet(f, { limitSize: 10 })).rejects.toThrow(message)
  })

  it('a file just under the limit is read', async () => {
    const f = file(workbook({ s: [['h'], ['v']] }), 'ok.XLSX')
    Object.defineProperty(f, 'size', { value: 10 * 1024 * 1024 - 1 })
    expect((await readSpreadsheet(f, { limitSize: 10 })).list).toEqual([{ h: 'v', _index: 0 }])
  })
})
