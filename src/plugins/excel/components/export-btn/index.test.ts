// The export button: the column dialog, where the rows come from, and that a failed request
// saves no file.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import * as XLSX from 'xlsx'
import { saveAs } from 'file-saver'
import ExportBtn from './index.vue'
import type { ExportColumn } from '../../utils/export-sheet'

vi.mock('file-saver', () => ({ saveAs: vi.fn() }))

const COLUMNS: ExportColumn[] = [
  { type: 'selection' },
  { label: '名称', prop: 'name' },
  { label: '状态', prop: 'status', dict: [{ label: '启用', value: 1 }] },
  { label: '密码', prop: 'password', filterExport: true },
]

async function savedRows(): Promise<unknown[][]> {
  const [blob, name] = vi.mocked(saveAs).mock.calls[0] as [Blob, string]
  expect(blob.type).toBe('application/octet-stream')
  expect(name).toMatch(/\.xlsx$/)
  const bytes = await new Promise<ArrayBuffer>((resolve) => {
    const reader = new FileReader()
    reader.onload = () => resolve(reader.result as ArrayBuffer)
    reader.readAsArrayBuffer(blob)
  })
  const book = XLSX.read(bytes, { type: 'array' })
  return XLSX.utils.sheet_to_json(book.Sheets.SheetJS, { header: 1 })
}

function dialogButton(text: string) {
  const button = [...document.querySelectorAll('.cl-export-btn__dialog button')].find((b) => b.textContent?.trim() === text)
  if (!button) throw new Error(`no button ${text}`)
  return button as HTMLButtonElement
}

beforeEach(() => {
  vi.mocked(saveAs).mockReset()
  vi.spyOn(ElMessage, 'error').mockImplementation((() => {}) as any)
  vi.spyOn(ElMessage, 'warning').mockImplementation((() => {}) as any)
  vi.spyOn(console, 'error').mockImplementation(() => {})
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function exportWith(props: Record<string, unknown>, wrap?: (inner: () => any) => any) {
  const Page = defineComponent(() => () => (wrap ? wrap(() => h(ExportBtn, props)) : h(ExportBtn, props)))
  const w = mount(Page, { attachTo: document.body })
  await w.find('.cl-export-btn').trigger('click')
  await flushPromises()
  return w
}

// Mounting draws Element Plus widgets in jsdom: give slow, busy machines room.
describe('cl-export-btn', { timeout: 30_000 }, () => {
  it('without columns it logs and opens nothing', async () => {
    await exportWith({ data: [] })
    expect(console.error).toHaveBeenCalledWith('[cl-export-btn] Columns is required')
    expect(document.querySelector('.cl-export-btn__dialog')).toBeNull()
  })

  it('offers the eligible columns, all checked; none checked keeps the dialog with a warning', async () => {
    await exportWith({ columns: COLUMNS, data: [] })
    const boxes = [...document.querySelectorAll<HTMLInputElement>('.cl-export-btn__dialog input[type=checkbox]')]
    expect(boxes.map((b) => b.value)).toEqual(['name', 'status'])
    expect(boxes.every((b) => b.checked)).toBe(true)
    for (const box of boxes) {
      box.click()
      await flushPromises()
    }
    dialogButton('确定').click()
    await flushPromises()
    expect(ElMessage.warning).toHaveBeenCalledWith('请先选择要导出的列')
    expect(saveAs).not.toHaveBeenCalled()
  })

  it('a list of rows is saved with the labels the table shows', async () => {
    await exportWith({ columns: COLUMNS, data: [{ name: '甲', status: 1, password: 'x' }], filename: 'users' })
    dialogButton('确定').click()
    await flushPromises()
    await vi.waitFor(() => expect(saveAs).toHaveBeenCalled(), { timeout: 10_000 })
    expect(vi.mocked(saveAs).mock.calls[0][1]).toBe('users.xlsx')
    expect(await savedRows()).toEqual([
      ['名称', '状态'],
      ['甲', '启用'],
    ])
  })

  it.each([
    ['a failed data request', () => Promise.reject({ message: '服务器错误' }), '服务器错误'],
    ['a reply without rows', () => Promise.resolve({ pagination: {} }), '导出数据异常'],
  ])('%s shows a message and saves nothing', async (_, data, message) => {
    await exportWith({ columns: COLUMNS, data })
    dialogButton('确定').click()
    await flushPromises()
    expect(ElMessage.error).toHaveBeenCalledWith(message)
    expect(saveAs).not.toHaveBeenCalled()
  })

  it('inside a CRUD: its page with the current parameters, the export flag and the limit', async () => {
    const page = vi.fn(async () => ({ list: [{ name: '乙', status: 1 }], pagination: { total: 1 } }))
    const Crud = defineComponent({
      name: 'cl-crud',
      setup(_, { slots, expose }) {
        expose({ service: { page }, getParams: () => ({ page: 2, size: 20, keyWord: 'x' }), paramsReplace: (p: any) => ({ ...p, currentPage: p.page }), 'cl-table': { config: { columns: COLUMNS } } })
        return () => slots.default?.()
      },
    })
    await exportWith({ maxExportLimit: 500 }, (inner) => h(Crud, null, { default: inner }))
    dialogButton('确定').click()
    await flushPromises()
    expect(page).toHaveBeenCalledWith({ page: 2, size: 20, keyWord: 'x', currentPage: 2, maxExportLimit: 500, isExport: true })
    await vi.waitFor(() => expect(saveAs).toHaveBeenCalled(), { timeout: 10_000 })
    expect((await savedRows())[1]).toEqual(['乙', '启用'])
  })

  it('a CRUD without service logs, shows "导出数据异常" and saves nothing', async () => {
    const Crud = defineComponent({ name: 'cl-crud', setup: (_, { slots, expose }) => (expose({}), () => slots.default?.()) })
    await exportWith({ columns: COLUMNS }, (inner) => h(Crud, null, { default: inner }))
    dialogButton('确定').click()
    await flushPromises()
    expect(console.error).toHaveBeenCalledWith('[cl-crud] Service is required')
    expect(ElMessage.error).toHaveBeenCalledWith('导出数据异常')
    expect(saveAs).not.toHaveBeenCalled()
  })
})
