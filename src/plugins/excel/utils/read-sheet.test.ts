// Reading spreadsheets for the import: workbooks of every kind with several sheets, CSV in the
// encodings spreadsheet programs save, and hostile files (too wide, too long, lying about their
// size, odd names, markup and formulas), each refused with its reason or read as plain text.
import { describe, expect, it } from 'vitest'
import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import * as XLSX from 'xlsx'
import { detectEncoding } from './encoding'
import { parseSpreadsheet, SHEET_LIMITS, SheetLimitError } from './read-sheet'
import { crc32, deflateRawSync } from 'node:zlib'
import { editPart, manySheets, table, workbook, writeZip, zipParts } from '../test/books'
import { unzippedSize } from './zip-sizes'

// Small files written in the encodings a spreadsheet program saves CSV in.
const fixture = (name: string) => new Uint8Array(readFileSync(resolve('src/plugins/excel/utils/fixtures', name)))
const bytesOf = (...parts: (number[] | string)[]) => new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...new TextEncoder().encode(p)] : p)))

const CITIES = [
  { 姓名: '张三', 城市: '北京', 备注: '住在东城区, 二环内', _index: 0 },
  { 姓名: '李四', 城市: '上海', 备注: '无', _index: 1 },
]
const CITIES_TEXT = '姓名,城市,备注\n张三,北京,"住在东城区, 二环内"\n李四,上海,无\n'

function utf32(text: string, littleEndian: boolean) {
  const points = [0xfeff, ...[...text].map((c) => c.codePointAt(0)!)]
  const view = new DataView(new ArrayBuffer(points.length * 4))
  points.forEach((p, i) => view.setUint32(i * 4, p, littleEndian))
  return new Uint8Array(view.buffer)
}

describe('workbooks', () => {
  it('rows of every sheet in order, headers of the first, dates and empty cells as text', () => {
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
    const { header, list } = table(bytes, 'xlsx')
    expect(header).toEqual(['名称', '日期', '数量', '__proto__'])
    expect(list).toEqual([
      { 名称: 'a', 日期: '2024-01-05', 数量: '3.5', ['__proto__']: 'x', _index: 0 },
      { 名称: 'b', 日期: '', 数量: '7', ['__proto__']: '', _index: 1 },
      { 名称: 'c', 其他: 'q', _index: 2 },
    ])
    // A header named "__proto__" is an ordinary field, not the row's prototype.
    expect(Object.getPrototypeOf(list[0])).toBe(Object.prototype)
    expect(Object.prototype).not.toHaveProperty('x')
  })

  it('blank and repeated headers get their own keys, even where a header already reads like one or like a row field', () => {
    const { header, list } = table(workbook({ s: [['a', '', 'a', 'a_1', '_index', '_edit'], ['1', '2', '3', '4', '5', '6']] }), 'xlsx')
    expect(header).toEqual(['a', 'a_1', 'a_1_1', '_index_1', '_edit_1'])
    expect(list[0]).toEqual({ a: '1', __EMPTY: '2', a_1: '3', a_1_1: '4', _index_1: '5', _edit_1: '6', _index: 0 })
    expect(header.every((h) => h in list[0])).toBe(true)
  })

  it.each(['xlsx', 'xlsm', 'xlsb', 'xls', 'ods', 'fods'] as const)('a %s file is read like any workbook', (bookType) => {
    expect(table(workbook({ s: [['名称', '数量'], ['键盘', 3]] }, bookType), bookType).list).toEqual([{ 名称: '键盘', 数量: '3', _index: 0 }])
  })

  it('a header row without data rows is an empty table', () => {
    expect(table(workbook({ s: [['名称', '数量']] }), 'xlsx')).toEqual({ header: ['名称', '数量'], list: [] })
    expect(table(new TextEncoder().encode('名称,数量\r\n'), 'csv')).toEqual({ header: ['名称', '数量'], list: [] })
  })

  it('the header row is the first row with cells, and the columns start at the first column with cells', () => {
    const ws = XLSX.utils.aoa_to_sheet([['名称', '数量'], ['键盘', 3]], { origin: 'C4' } as XLSX.AOA2SheetOpts)
    const book = XLSX.utils.book_new()
    XLSX.utils.book_append_sheet(book, ws, 's')
    const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx' }))
    expect(table(bytes, 'xlsx')).toEqual({ header: ['名称', '数量'], list: [{ 名称: '键盘', 数量: '3', _index: 0 }] })
  })
})

describe('text files', () => {
  it.each([
    ['UTF-8', new TextEncoder().encode(CITIES_TEXT), 'utf-8'],
    ['UTF-8 with a mark', bytesOf([0xef, 0xbb, 0xbf], CITIES_TEXT), 'utf-8'],
    ['GBK', fixture('gbk.csv'), 'gb18030'],
    ['GBK behind a UTF-8 mark it belies', new Uint8Array([0xef, 0xbb, 0xbf, ...fixture('gbk.csv')]), 'gb18030'],
    ['GB18030 with its own mark', new Uint8Array([0x84, 0x31, 0x95, 0x33, ...fixture('gbk.csv')]), 'gb18030'],
    ['UTF-16', fixture('utf16.csv'), 'utf-16le'],
    ['UTF-32 little-endian', utf32(CITIES_TEXT, true), 'utf-32le'],
    ['UTF-32 big-endian', utf32(CITIES_TEXT, false), 'utf-32be'],
  ])('%s', (_, bytes, encoding) => {
    expect(detectEncoding(bytes)).toBe(encoding)
    expect(table(bytes, 'csv')).toEqual({ header: ['姓名', '城市', '备注'], list: CITIES })
  })

  it('a short GBK file the detector cannot place still reads as Chinese', () => {
    expect(table(fixture('gbk-short.csv'), 'csv')).toEqual({ header: ['名称', '值'], list: [{ 名称: '一', 值: '二', _index: 0 }] })
  })

  it('values stay as written (no number, date or formula conversion); mixed line ends all end a row', () => {
    const text = 'code,day,sum\n0012,2024-01-05,=1+1\r\n0013,2024/1/6,"=HYPERLINK(""http://x"")"\r0014,,@cmd\n\r'
    expect(table(new TextEncoder().encode(text), 'csv').list).toEqual([
      { code: '0012', day: '2024-01-05', sum: '=1+1', _index: 0 },
      { code: '0013', day: '2024/1/6', sum: '=HYPERLINK("http://x")', _index: 1 },
      { code: '0014', day: '', sum: '@cmd', _index: 2 },
    ])
  })

  it('tab-separated and plain text files are text files too', () => {
    expect(table(fixture('gbk.csv'), 'txt').list).toEqual(CITIES)
    expect(table(new TextEncoder().encode('a\tb\n1\t2\n'), 'tsv').list).toEqual([{ a: '1', b: '2', _index: 0 }])
  })
})

describe('bounds', () => {
  const limits = { ...SHEET_LIMITS, columns: 5, rows: 3, text: 40 }
  const refused = (run: () => unknown, limit: string) => {
    try {
      run()
    } catch (err) {
      expect(err).toBeInstanceOf(SheetLimitError)
      expect((err as SheetLimitError).limit).toBe(limit)
      return
    }
    throw new Error(`not refused for ${limit}`)
  }

  it('columns, rows and text over the bounds are refused; at the bounds they are read', () => {
    const wide = (n: number) => [Array.from({ length: n }, (_, i) => `h${i}`), ['x']]
    expect(table(workbook({ s: wide(5) }), 'xlsx', limits).header).toHaveLength(5)
    refused(() => parseSpreadsheet(workbook({ s: wide(6) }), 'xlsx', limits), 'columns')
    // Width counts every cell, not only the header's.
    refused(() => parseSpreadsheet(workbook({ s: [['a'], ['1', null, null, null, null, '6']] }), 'xlsx', limits), 'columns')

    const long = (n: number) => ['h', ...Array.from({ length: n }, (_, i) => String(i))].join('\n')
    expect(table(new TextEncoder().encode(long(3)), 'csv', limits).list).toHaveLength(3)
    refused(() => parseSpreadsheet(new TextEncoder().encode(long(4)), 'csv', limits), 'rows')
    // Two sheets of two rows: the bound holds over the whole workbook.
    refused(() => parseSpreadsheet(workbook({ a: [['h'], ['1'], ['2']], b: [['h'], ['3'], ['4']] }), 'xlsx', limits), 'rows')
    // Many blank rows past the bound: the reader stops there, so the sheet counts as too long.
    refused(() => parseSpreadsheet(new TextEncoder().encode('h\n' + '\n'.repeat(10) + 'x\n'), 'csv', limits), 'rows')

    refused(() => parseSpreadsheet(new TextEncoder().encode(`h\n${'x'.repeat(41)}\n`), 'csv', limits), 'text')
  })

  it('the two files that hung the import: 16,384 header cells in a workbook, 200,000 in a text file', () => {
    const header = Array.from({ length: 16_384 }, (_, i) => `列${i + 1}`)
    refused(() => parseSpreadsheet(workbook({ s: [header, ['1']] }), 'xlsx'), 'columns')
    const text = Array.from({ length: 200_000 }, (_, i) => `c${i}`).join(',') + '\n1,2\n'
    refused(() => parseSpreadsheet(new TextEncoder().encode(text), 'csv'), 'columns')
    expect(SHEET_LIMITS.columns).toBeLessThan(16_384)
  })
})

describe('hostile workbooks', () => {
  it('a merge over the whole grid changes nothing; a sheet that claims the whole grid is refused at once', () => {
    const honest = editPart(workbook({ s: [['名称'], ['键盘']] }), 'xl/worksheets/sheet1.xml', (xml) =>
      xml.replace('</sheetData>', '</sheetData><mergeCells count="1"><mergeCell ref="A1:XFD1048576"/></mergeCells>'),
    )
    expect(table(honest, 'xlsx')).toEqual({ header: ['名称'], list: [{ 名称: '键盘', _index: 0 }] })
    const claiming = editPart(honest, 'xl/worksheets/sheet1.xml', (xml) => xml.replace(/<dimension ref="[^"]*"\/>/, '<dimension ref="A1:XFD1048576"/>'))
    expect(() => parseSpreadsheet(claiming, 'xlsx')).toThrow(SheetLimitError)
  })

  it('sheets named like the fields of plain objects are read as sheets', () => {
    const bytes = workbook({ ['__proto__']: [['h'], ['1']], constructor: [['h'], ['2']], toString: [['h'], ['3']], hasOwnProperty: [['h'], ['4']] })
    expect(table(bytes, 'xlsx').list.map((r) => r.h)).toEqual(['1', '2', '3', '4'])
    expect(({} as any).h).toBeUndefined()
  })

  it('a workbook of 1,000 sheets gives the rows of all of them', () => {
    const { list } = table(manySheets(1000), 'xlsx')
    expect(list).toHaveLength(1000)
    expect(list[999]).toEqual({ n: '999', _index: 999 })
  })

  it('formulas give their stored result and markup stays text', () => {
    const bytes = workbook({
      s: [
        ['f', 'm'],
        [{ t: 'n', v: 2, f: '1+1' }, '<img src=x onerror="alert(1)">'],
        [{ t: 's', v: '', f: 'HYPERLINK("http://x","y")' }, '<b>bold</b>'],
      ],
    })
    expect(table(bytes, 'xlsx').list).toEqual([
      { f: '2', m: '<img src=x onerror="alert(1)">', _index: 0 },
      { f: '', m: '<b>bold</b>', _index: 1 },
    ])
  })

  it.each([
    ['a zip that is no workbook', bytesOf('PK', [3, 4, 1, 2, 3, 4, 5, 6, 7, 8])],
    ['a truncated workbook', workbook({ s: [['a'], ['b']] }).slice(0, 300)],
  ])('%s does not parse', (_, bytes) => {
    expect(() => parseSpreadsheet(bytes, 'xlsx')).toThrow()
  })
})

describe('zip packages', () => {
  const sheetPart = 'xl/worksheets/sheet1.xml'

  it('a package whose parts unpack to more than the bound is refused before anything is unpacked', () => {
    const parts = zipParts(workbook({ s: [['h'], ['x']] }))
    // A sheet that says it unpacks to 300 MB (a zip bomb states what it unpacks to).
    const small = parts.get(sheetPart) as Uint8Array
    parts.set(sheetPart, { deflated: deflateRawSync(small), size: 300_000_000, crc: crc32(small) })
    expect(() => parseSpreadsheet(writeZip(parts), 'xlsx')).toThrow(expect.objectContaining({ limit: 'unzipped' }))
  })

  it('parts written with trailing descriptors (sizes only in the directory) are read', () => {
    const bytes = writeZip(zipParts(workbook({ s: [['名称'], ['键盘']] })), { descriptor: true })
    expect(table(bytes, 'xlsx')).toEqual({ header: ['名称'], list: [{ 名称: '键盘', _index: 0 }] })
  })

  it('every local header is given the size the directory states, so no part unpacks past it', () => {
    const bytes = writeZip(zipParts(workbook({ s: [['h'], ['x']] })), { descriptor: true })
    const total = unzippedSize(bytes)!
    const view = new DataView(bytes.buffer)
    let stated = 0
    for (let at = 0; at + 4 < bytes.length; at++) if (view.getUint32(at, true) === 0x04034b50) stated += view.getUint32(at + 22, true)
    expect(stated).toBe(total)
    expect(total).toBeGreaterThan(0)
    expect(unzippedSize(new TextEncoder().encode('a,b\n1,2\n'))).toBeUndefined()
  })
})
