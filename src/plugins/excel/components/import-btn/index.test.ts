// The import button: a chosen file fills the paged table, rows are edited and removed by their
// own number, refused files leave it empty, a header row alone is an empty table, and submitting
// checks the page's own fields before it hands the state to the page.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import { mountWithCrud } from '/#/crud/test/helpers'
import { workbook } from '../../test/books'
import ImportBtn from './index.vue'

// Messages read as in "zh-cn" whether or not the message table is gathered.
vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

beforeEach(() => {
  vi.spyOn(ElMessage, 'error').mockImplementation((() => {}) as any)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

function csv(rows: number, name = 'people.csv') {
  const lines = ['名称,年龄', ...Array.from({ length: rows }, (_, i) => `p${i + 1},${20 + i}`)]
  return new File([lines.join('\n')], name, { type: 'text/csv' })
}

async function openWith(props: Record<string, unknown> = {}) {
  const w = mountWithCrud(ImportBtn, { props })
  await w.find('.cl-import-btn').trigger('click')
  await flushPromises()
  return w
}

/** Chooses a file in the dialog and waits until it is read (the rows handed out with "change")
 * or refused (a message). */
async function choose(w: ReturnType<typeof mountWithCrud>, file: File) {
  const errors = vi.mocked(ElMessage.error).mock.calls.length
  const changes = w.emitted('change')?.length ?? 0
  await vi.waitFor(() => {
    if (!document.querySelector('.cl-import-btn__dialog .cl-upload__chooser input[type=file]')) throw new Error('no upload area yet')
  })
  const input = document.querySelector('.cl-import-btn__dialog .cl-upload__chooser input[type=file]') as HTMLInputElement
  Object.defineProperty(input, 'files', { value: [file], configurable: true })
  input.dispatchEvent(new Event('change'))
  await vi.waitFor(
    () => {
      if ((w.emitted('change')?.length ?? 0) === changes && vi.mocked(ElMessage.error).mock.calls.length === errors) throw new Error('still reading')
    },
    { timeout: 20_000 },
  )
  await flushPromises()
}

const vm = (w: ReturnType<typeof mountWithCrud>) => w.vm as any
const footer = (text: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('.cl-import-btn__dialog .el-dialog__footer button')].find((b) => b.textContent?.trim() === text)!

// Each case draws a dialog with a table in jsdom: give slow, busy machines room.
describe('cl-import-btn', { timeout: 30_000 }, () => {
  it('a chosen CSV fills the table; "change" carries the rows; numbering runs over pages', async () => {
    const w = await openWith()
    await choose(w, csv(25))
    expect(vm(w).state).toMatchObject({ filename: 'people.csv', header: ['名称', '年龄'], page: 1 })
    expect(w.emitted('change')![0][0]).toHaveLength(25)
    const body = document.querySelector('.cl-import-btn__dialog .el-table__body')!
    expect(body.textContent).toContain('p20')
    expect(body.textContent).not.toContain('p21')
    expect(document.querySelector('.cl-import-btn__pager')!.textContent).toContain('25')
  })

  it('on page 2, "删除" in its first row removes row 21', async () => {
    const w = await openWith()
    await choose(w, csv(25))
    vm(w).state.page = 2
    await flushPromises()
    const first = document.querySelector('.cl-import-btn__dialog .el-table__body tbody tr')!
    expect(first.textContent).toContain('21')
    ;[...first.querySelectorAll('button')].find((b) => b.textContent?.trim() === '删除')!.click()
    await flushPromises()
    expect(vm(w).rows.map((r: any) => r.名称)).not.toContain('p21')
    expect(vm(w).rows).toHaveLength(24)
    expect(vm(w).rows[19].名称).toBe('p20')
    expect(vm(w).rows[20].名称).toBe('p22')
  })

  it('"批量删除" removes the selected rows by their index; the last page stays in range', async () => {
    const w = await openWith()
    await choose(w, csv(21))
    vm(w).state.page = 2
    vm(w).state.selection = [20, 3]
    await flushPromises()
    ;[...document.querySelectorAll<HTMLButtonElement>('.cl-import-btn__bar button')].find((b) => b.textContent?.trim() === '批量删除')!.click()
    await flushPromises()
    expect(vm(w).rows.map((r: any) => r._index)).not.toContain(20)
    expect(vm(w).rows.map((r: any) => r._index)).not.toContain(3)
    expect(vm(w).state.page).toBe(1)
    expect(vm(w).state.selection).toEqual([])
  })

  it.each([
    ['over the size limit', () => Object.defineProperty(csv(2), 'size', { value: 2 * 1024 * 1024 }), '上传文件大小不能超过 2MB!'],
    ['that does not parse', () => new File([new Uint8Array([0x50, 0x4b, 3, 4, 9, 9, 9, 9])], 'broken.xlsx'), /^broken\.xlsx文件格式错误：.+/],
    ['without any cell', () => new File([''], 'nothing.csv'), /^nothing\.csv文件格式错误：/],
    ['with too many columns', () => new File([Array.from({ length: 1001 }, (_, i) => `c${i}`).join(',') + '\n1\n'], 'wide.csv'), 'wide.csv文件格式错误：列数不能超过 1000'],
  ])('a file %s is refused with a message and the dialog stays usable', async (_, make, message) => {
    const w = await openWith({ limitSize: 2 })
    await choose(w, make() as File)
    expect(ElMessage.error).toHaveBeenCalledWith(expect.stringMatching(message))
    expect(vm(w).state.filename).toBe('')
    await choose(w, csv(1))
    expect(vm(w).rows).toHaveLength(1)
  })

  it('other workbook kinds are read, not refused', async () => {
    const w = await openWith()
    const ods = workbook({ s: [['名称', '年龄'], ['p1', 20]] }, 'ods')
    await choose(w, new File([ods], 'people.ods'))
    expect(ElMessage.error).not.toHaveBeenCalled()
    expect(vm(w).rows).toEqual([{ 名称: 'p1', 年龄: '20', _index: 0 }])
  })

  it('a header row without data is an empty table with its columns, and can be uploaded again', async () => {
    const w = await openWith()
    await choose(w, new File(['名称,年龄\n'], 'empty.CSV'))
    expect(ElMessage.error).not.toHaveBeenCalled()
    expect(vm(w).state).toMatchObject({ filename: 'empty.CSV', header: ['名称', '年龄'] })
    const headers = [...document.querySelectorAll('.cl-import-btn__dialog .cl-import-btn__table th')].map((th) => th.textContent?.trim())
    expect(headers).toEqual(expect.arrayContaining(['名称', '年龄']))
    expect(document.querySelector('.cl-import-btn__pager')!.textContent).toContain('0')
    ;[...document.querySelectorAll<HTMLButtonElement>('.cl-import-btn__bar button')].find((b) => b.textContent?.trim() === '重新上传')!.click()
    await flushPromises()
    await choose(w, csv(2))
    expect(vm(w).rows).toHaveLength(2)
  })

  it('submit: refused without a file or handler; otherwise the page gets the state, the form and done/close', async () => {
    const onSubmit = vi.fn()
    const w = await openWith({ onSubmit, onConfig: () => [{ label: '分组', prop: 'group', value: 'a' }] })
    footer('提交').click()
    await vi.waitFor(() => expect(ElMessage.error).toHaveBeenCalledWith('请选择文件'))
    expect(onSubmit).not.toHaveBeenCalled()

    await choose(w, csv(2))
    footer('提交').click()
    await vi.waitFor(() => expect(onSubmit).toHaveBeenCalled())
    const [data, ctx] = onSubmit.mock.calls[0]
    expect(data).toMatchObject({ group: 'a', filename: 'people.csv', header: ['名称', '年龄'] })
    expect(data.list).toHaveLength(2)
    ctx.close()
    await flushPromises()
    await vi.waitFor(() => expect(vm(w).form.visible).toBe(false))
    w.unmount()
    document.body.innerHTML = ''

    const bare = mountWithCrud(ImportBtn)
    await bare.find('.cl-import-btn').trigger('click')
    await flushPromises()
    await choose(bare, csv(1))
    footer('提交').click()
    await vi.waitFor(() => expect(ElMessage.error).toHaveBeenCalledWith('[cl-import-btn] onSubmit is required'))
  })

  it("submit checks the page's own fields first", async () => {
    const onSubmit = vi.fn()
    const w = await openWith({ onSubmit, onConfig: () => [{ label: '分组', prop: 'group', required: true, component: { name: 'el-input' } }] })
    await choose(w, csv(2))
    footer('提交').click()
    await vi.waitFor(() => expect(document.querySelector('.cl-import-btn__dialog .el-form-item__error')?.textContent).toContain('分组不能为空'))
    expect(onSubmit).not.toHaveBeenCalled()

    const input = document.querySelector<HTMLInputElement>('.cl-import-btn__dialog .el-form-item input')!
    input.value = 'b'
    input.dispatchEvent(new Event('input'))
    await flushPromises()
    footer('提交').click()
    await vi.waitFor(() => expect(onSubmit).toHaveBeenCalled())
    expect(onSubmit.mock.calls[0][0]).toMatchObject({ group: 'b', filename: 'people.csv' })
  })
})
