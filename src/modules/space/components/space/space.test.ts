// The picker and the browser in jsdom: categories and files come from the (spied) services,
// tiles are chosen by clicks, dropped files upload one after another, and the choice becomes the
// picker's value.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { mountWithCrud, settle, spyMessages } from '/#/crud/test/helpers'
import { service } from '/@/service'
import { browser } from '/@/utils/browser'
import ClUploadSpace from './index.vue'
import ClUploadSpaceInner from '../space-inner/index.vue'

vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

const toUpload = vi.fn()
vi.mock('/src/plugins/upload/utils/to-upload.ts', () => ({ toUpload: (...args: any[]) => toUpload(...args) }))

const stored = (id: number, classifyId = 1) => ({ id, classifyId, url: `https://cdn.test/${id}.png`, name: `${id}.png`, type: 'image', preload: `https://cdn.test/${id}.png` })

let files: any[]

beforeEach(() => {
  spyMessages()
  browser.isMini = false
  files = [stored(1), stored(2), stored(3), stored(4, 2)]
  vi.spyOn(service.space.type, 'page').mockResolvedValue({ list: [{ id: 1, name: '图片' }, { id: 2, name: '文档' }], pagination: { page: 1, size: 50, total: 2 } } as any)
  vi.spyOn(service.space.info, 'page').mockImplementation((async (p: any) => {
    const list = files.filter((f) => f.classifyId === p.classifyId)
    return { list, pagination: { page: 1, size: 20, total: list.length } }
  }) as any)
  vi.spyOn(service.space.info, 'add').mockImplementation((async (record: any) => {
    files.push({ ...record, id: 100 + files.length })
    return { id: 100 + files.length - 1 }
  }) as any)
  toUpload.mockReset()
  toUpload.mockImplementation(async (file: File) => ({ key: 'k', fileId: 'f', url: `https://cdn.test/up/${file.name}` }))
  URL.createObjectURL = vi.fn(() => 'blob:local/1')
  URL.revokeObjectURL = vi.fn()
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

const tiles = () => Array.from(document.querySelectorAll<HTMLElement>('.cl-upload-space-inner__file'))
const places = () => tiles().map((t) => t.querySelector('.cl-upload-space-inner__place')?.textContent ?? '')
const button = (text: string) => Array.from(document.querySelectorAll<HTMLButtonElement>('button')).find((b) => b.textContent?.trim().startsWith(text))!

describe('file space', { timeout: 30_000 }, () => {
  it('the browser shows the first category\'s files; a category click shows its own', async () => {
    const w = mountWithCrud(ClUploadSpaceInner)
    await settle(8)
    expect(service.space.info.page).toHaveBeenCalledWith(expect.objectContaining({ classifyId: 1, page: 1, size: 20 }))
    expect(tiles()).toHaveLength(3)
    expect(w.find('.cl-upload-space-inner__total').text()).toBe('共 3 条')
    expect(button('删除选中文件').disabled).toBe(true)
    tiles()[1].click()
    await settle()
    expect(button('删除选中文件').disabled).toBe(false)

    await w.findAll('.cl-view-group__item')[1].trigger('click')
    await settle(5)
    expect(tiles()).toHaveLength(1)
  })

  it('dropped files upload one after another and join the space in the chosen category', async () => {
    const started: number[] = []
    toUpload.mockImplementation(async (file: File) => {
      started.push(performance.now())
      return { key: 'k', fileId: 'f', url: `https://cdn.test/up/${file.name}` }
    })
    const w = mountWithCrud(ClUploadSpaceInner)
    await settle(8)
    const drop = new Event('drop', { bubbles: true, cancelable: true }) as any
    drop.dataTransfer = { files: [new File(['a'], 'a.png', { type: 'image/png' }), new File(['b'], 'b.txt')] }
    const dropped = performance.now()
    w.find('.cl-upload-space-inner').element.dispatchEvent(drop)
    expect(drop.defaultPrevented).toBe(true)
    expect(toUpload).not.toHaveBeenCalled()
    await vi.waitFor(() => expect(service.space.info.add).toHaveBeenCalledTimes(2))
    // The second file starts one gap after the first.
    expect(started[1] - dropped).toBeGreaterThanOrEqual(9)
    expect(service.space.info.add).toHaveBeenCalledWith(
      expect.objectContaining({ classifyId: 1, name: 'a.png', url: 'https://cdn.test/up/a.png', preload: 'https://cdn.test/up/a.png' }),
    )
    // The new tiles lead the grid; the page's object address is let go once the file is stored.
    expect(tiles()).toHaveLength(5)
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:local/1')
  })

  it('the picker: opened on the button, numbered choice, the choice becomes the value and the list below', async () => {
    const value = ref<any>([])
    const confirm = vi.fn()
    const Host = defineComponent(() => () =>
      h(ClUploadSpace, { modelValue: value.value, 'onUpdate:modelValue': (v: any) => (value.value = v), onConfirm: confirm, limit: 2, accept: 'image/*' }),
    )
    mountWithCrud(Host)
    button('选择文件').click()
    await settle(8)
    expect(document.querySelector('.cl-upload-space__dialog .cl-dialog__title')?.textContent).toBe('文件空间')
    expect(service.space.info.page).toHaveBeenCalledWith(expect.objectContaining({ type: 'image', classifyId: 1 }))
    // The picker's browser has no button that deletes the selection.
    expect(button('删除选中文件')).toBeUndefined()
    expect(button('选择 0/2 个').disabled).toBe(true)

    tiles()[2].click()
    tiles()[0].click()
    await settle()
    expect(places()).toEqual(['2', '', '1'])
    expect(button('选择 2/2 个').disabled).toBe(false)
    button('选择 2/2 个').click()
    await settle(3)
    expect(value.value).toEqual(['https://cdn.test/3.png', 'https://cdn.test/1.png'])
    expect(confirm).toHaveBeenCalledWith([expect.objectContaining({ id: 3 }), expect.objectContaining({ id: 1 })])
    expect(document.querySelectorAll('.cl-upload-space__list .cl-upload-item')).toHaveLength(2)

    // Opening again empties the selection.
    button('选择文件').click()
    await settle(3)
    expect(places()).toEqual(['', '', ''])
  })

  it('single choice: the value is the first address, and the limit is 1', async () => {
    const value = ref<any>('')
    const Host = defineComponent(() => () => h(ClUploadSpace, { modelValue: value.value, 'onUpdate:modelValue': (v: any) => (value.value = v), multiple: false }))
    mountWithCrud(Host)
    button('选择文件').click()
    await settle(8)
    tiles()[0].click()
    tiles()[1].click()
    await settle()
    expect(places()).toEqual(['', '1', ''])
    button('选择 1/1 个').click()
    await settle(3)
    expect(value.value).toBe('https://cdn.test/2.png')
  })
})
