// Export of a CRUD table: eligible columns, formatters and dictionary labels, the workbook read
// back, widths and the file name.
import { describe, expect, it } from 'vitest'
import { computed, ref } from 'vue'
import * as XLSX from 'xlsx'
import { columnWidths, defaultFilename, dictLabel, eligibleColumns, exportFileName, exportRows, sheetRows, writeWorkbook, type ExportColumn } from './export-sheet'

const STATUS = [
  { label: '禁用', value: 0 },
  { label: '启用', value: 1 },
]
const REGION = [{ label: '华东', value: 'east', children: [{ label: '上海', value: 'sh', children: [{ label: '浦东', value: 'pd' }] }] }]

const COLUMNS: ExportColumn[] = [
  { type: 'selection' },
  { label: '名称', prop: 'name', orderNum: 2 },
  { label: 'ID', prop: 'id', orderNum: 1 },
  { label: '状态', prop: 'status', dict: computed(() => STATUS), orderNum: 3 },
  { label: '地区', prop: 'region', dict: REGION, orderNum: 4 },
  { label: '价格', prop: 'price', formatter: (_r, _c, v) => `¥${v}`, orderNum: 5 },
  { label: '密码', prop: 'password', filterExport: true },
  { label: '备注', prop: 'remark', 'filter-export': true },
  { label: '隐藏', prop: 'secret', hidden: ref(true) },
  { type: 'op', label: '操作' },
  { type: 'index' },
]

describe('export', () => {
  it('offers only data columns, by orderNum', () => {
    expect(eligibleColumns(COLUMNS).map((c) => c.prop)).toEqual(['id', 'name', 'status', 'region', 'price'])
  })

  it('dictionary labels carry their ancestors; a value that matches nothing stays', () => {
    expect(dictLabel(REGION, 'pd')).toBe('华东 / 上海 / 浦东')
    expect(dictLabel(STATUS, 1)).toBe('启用')
    expect(dictLabel(STATUS, '1')).toBeUndefined()
    const [row] = exportRows([{ id: 1, status: 9, region: 'sh', price: 3, name: 'a' }], eligibleColumns(COLUMNS))
    expect(row).toEqual({ id: 1, status: 9, region: '华东 / 上海', price: '¥3', name: 'a' })
  })

  it('the workbook reads back with the labels and the shown values, text cells only', () => {
    const columns = eligibleColumns(COLUMNS)
    const rows = exportRows(
      [
        { id: 1, name: '甲', status: 1, region: 'pd', price: 10 },
        { id: 2, name: '', status: 0, region: 'east', price: 0 },
      ],
      columns,
    )
    const table = sheetRows(rows, columns)
    const book = XLSX.read(writeWorkbook(table), { type: 'array', cellStyles: true })
    expect(book.SheetNames).toEqual(['SheetJS'])
    const sheet = book.Sheets.SheetJS
    expect(XLSX.utils.sheet_to_json(sheet, { header: 1, defval: null })).toEqual([
      ['ID', '名称', '状态', '地区', '价格'],
      ['1', '甲', '启用', '华东 / 上海 / 浦东', '¥10'],
      ['2', null, '禁用', '华东', '¥0'],
    ])
    expect(sheet.B3).toBeUndefined()
    expect(sheet.A2.t).toBe('s')
    expect(columnWidths(table).map((c) => c.wch)).toEqual([2, 10, 4, 24, 4])
    expect(sheet['!cols']).toHaveLength(5)
  })

  it('widths: 10 for empty, twice the length when the first character is wide', () => {
    expect(columnWidths([['abc', '', '中文字'], ['a', 'xyz', 'a中文']])).toEqual([{ wch: 3 }, { wch: 10 }, { wch: 6 }])
  })

  it('the default name is "Doc（date time）" in local time; no name is "excel-list"', () => {
    expect(defaultFilename(new Date(2024, 0, 5, 9, 3, 7))).toBe('Doc（2024-01-05 09_03_07）')
    expect(exportFileName(defaultFilename(new Date(2024, 11, 31, 23, 59, 59)), 'xlsx')).toBe('Doc（2024-12-31 23_59_59）.xlsx')
    expect(exportFileName('', 'xlsx')).toBe('excel-list.xlsx')
  })
})
