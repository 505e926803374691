// The import button: a chosen file fills the paged table, rows are edited and removed by their
// own number, refused files leave it empty, and submitting hands the state to the page.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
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
  const w = mount(ImportBtn, { props, attachTo: document.body })
  await w.find('.cl-import-btn').trigger('click')
  await flushPromises()
  return w
}

/** Chooses a file in the dialog and waits until it is read or refused. */
async function choose(w: ReturnType<typeof mount>, file: File) {
  const errors = vi.mocked(ElMessage.error).mock.calls.length
  const input = document.querySelector('.cl-import-btn__dialog .cl-upload__chooser input[type=file]') as HTMLInputElement
  Object.defineProperty(input, 'files', { value: [file], configurable: true })
  input.dispatchEvent(new Event('change'))
  await vi.waitFor(
    () => {
      if (!vm(w).state.filename && vi.mocked(ElMessage.error).mock.calls.length === errors) throw new Error('still reading')
    },
    { timeout: 20_000 },
  )
  await flushPromises()
}

const vm = (w: ReturnType<typeof mount>) => w.vm as any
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
    ['of another kind', () => new File(['x'], 'photo.png'), 'photo.png文件格式错误：.png'],
    ['without rows', () => new File(['名称,年龄\n'], 'empty.CSV'), /empty\.CSV文件格式错误：/],
  ])('a file %s is refused with a message and the dialog stays usable', async (_, make, message) => {
    const w = await openWith({ limitSize: 2 })
    await choose(w, make() as File)
    expect(ElMessage.error).toHaveBeenCalledWith(expect.stringMatching(message))
    expect(vm(w).state.filename).toBe('')
    await choose(w, csv(1))
    expect(vm(w).rows).toHaveLength(1)
  })

  it('submit: refused without a file or handler; otherwise the page gets the state, the form and done/close', async () => {
    const onSubmit = vi.fn()
    const w = await openWith({ onSubmit, onConfig: () => [{ label: '分组', prop: 'group', value: 'a' }] })
    footer('提交').click()
    await flushPromises()
    expect(ElMessage.error).toHaveBeenCalledWith('请选择文件')
    expect(onSubmit).not.toHaveBeenCalled()

    await choose(w, csv(2))
    footer('提交').click()
    await flushPromises()
    const [data, ctx] = onSubmit.mock.calls[0]
    expect(data).toMatchObject({ group: 'a', filename: 'people.csv', header: ['名称', '年龄'] })
    expect(data.list).toHaveLength(2)
    ctx.close()
    await flushPromises()
    expect(document.querySelector('.cl-import-btn__dialog')?.closest('.el-overlay')?.getAttribute('style') ?? 'display: none').toContain('display: none')

    const bare = mount(ImportBtn, { attachTo: document.body })
    await bare.find('.cl-import-btn').trigger('click')
    await flushPromises()
    Object.assign((bare.vm as any).state, { file: csv(1), filename: 'x.csv' })
    await flushPromises()
    ;[...document.querySelectorAll<HTMLButtonElement>('.el-dialog__footer button')].filter((b) => b.textContent?.trim() === '提交').at(-1)!.click()
    expect(ElMessage.error).toHaveBeenCalledWith('[cl-import-btn] onSubmit is required')
  })
})
