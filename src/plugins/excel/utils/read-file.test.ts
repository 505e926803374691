// Reading a chosen file as the import does: the size limit, every workbook kind, dates in custom
// formats, a header row alone, and the files that are refused with their reason.
import { describe, expect, it, vi } from 'vitest'
import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { workbook } from '../test/books'
import { readSpreadsheet } from './read-file'

// Messages read as in "zh-cn" whether or not the message table is gathered.
vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

const fixture = (name: string) => new Uint8Array(readFileSync(resolve('src/plugins/excel/utils/fixtures', name)))

function file(bytes: Uint8Array | string, name: string, size?: number) {
  const f = new File([bytes], name)
  if (size !== undefined) Object.defineProperty(f, 'size', { value: size })
  return f
}

const read = (f: File) => readSpreadsheet(f, { limitSize: 10 })

describe('reading a chosen file', () => {
  it('an upper-case ".CSV" is detected and decoded like any CSV', async () => {
    expect((await read(file(fixture('gbk.csv'), 'CITIES.CSV'))).list[0]).toEqual({ 姓名: '张三', 城市: '北京', 备注: '住在东城区, 二环内', _index: 0 })
  })

  it('dates in custom formats read as yyyy-mm-dd', async () => {
    const date = (z: string) => ({ t: 'n' as const, v: 45356, z })
    const bytes = workbook({ s: [['a', 'b', 'c', 'd'], [date('yyyy/m/d'), date('yyyy"年"m"月"d"日"'), date('d-mmm-yy'), date('[DBNum1][$-804]yyyy"年"m"月"d"日"')]] })
    expect((await read(file(bytes, 'dates.xlsx'))).list).toEqual([{ a: '2024-03-05', b: '2024-03-05', c: '2024-03-05', d: '2024-03-05', _index: 0 }])
  })

  it.each(['xlsm', 'xlsb', 'ods'] as const)('a .%s workbook is read, not refused', async (bookType) => {
    const sheet = await read(file(workbook({ s: [['名称'], ['键盘']] }, bookType), `goods.${bookType}`))
    expect(sheet).toEqual({ header: ['名称'], list: [{ 名称: '键盘', _index: 0 }] })
  })

  it('a header row without data rows is an empty table', async () => {
    expect(await read(file('姓名,城市\n', 'empty.csv'))).toEqual({ header: ['姓名', '城市'], list: [] })
    expect(await read(file(workbook({ s: [['姓名', '城市']] }), 'empty.xlsx'))).toEqual({ header: ['姓名', '城市'], list: [] })
  })

  it.each([
    ['a file of the size limit', file('a,b', 'big.xlsx', 10 * 1024 * 1024), '上传文件大小不能超过 10MB!'],
    ['a workbook that does not parse', file(new Uint8Array([0x50, 0x4b, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8]), 'broken.xlsx'), /^broken\.xlsx文件格式错误：.+/],
    ['an empty file', file('', 'nothing.xlsx'), /^nothing\.xlsx文件格式错误：.+/],
    ['a workbook with 16,384 header cells', file(workbook({ s: [Array.from({ length: 16_384 }, (_, i) => `h${i}`), ['1']] }), 'wide.xlsx'), 'wide.xlsx文件格式错误：列数不能超过 1000'],
    ['a text file with 200,000 header columns', file(Array.from({ length: 200_000 }, (_, i) => `c${i}`).join(',') + '\n1\n', 'wide.csv'), 'wide.csv文件格式错误：列数不能超过 1000'],
  ])('%s is refused with its reason', async (_, f, message) => {
    await expect(read(f)).rejects.toThrow(message)
  })

  it('a file just under the limit is read', async () => {
    const f = file(workbook({ s: [['h'], ['v']] }), 'ok.XLSX', 10 * 1024 * 1024 - 1)
    expect((await read(f)).list).toEqual([{ h: 'v', _index: 0 }])
  })
})
