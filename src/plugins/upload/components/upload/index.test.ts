// The upload component as a page uses it: choosing, replacing by clicking a tile, the add tile,
// the value and the form field's validation.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, provide, ref } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { formItemContextKey } from 'element-plus'
import ClUpload from './index.vue'

// Messages read as in "zh-cn" whether or not the message table is gathered.
vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

const toUpload = vi.fn()
vi.mock('../../utils/to-upload', () => ({ toUpload: (...args: any[]) => toUpload(...args) }))

let made = 0
beforeEach(() => {
  toUpload.mockReset()
  toUpload.mockImplementation(async (file: File) => ({ key: 'k', fileId: 'f', url: `https://cdn.test/${file.name}` }))
  URL.createObjectURL = vi.fn(() => `blob:local/${++made}`)
  URL.revokeObjectURL = vi.fn()
})
afterEach(() => vi.restoreAllMocks())

function choose(input: Element, ...files: File[]) {
  Object.defineProperty(input, 'files', { value: files, configurable: true })
  input.dispatchEvent(new Event('change'))
}

const chooserInput = (w: ReturnType<typeof mount>) => w.find('.cl-upload__chooser input[type=file]').element
const png = (name: string) => new File(['x'], name, { type: 'image/png' })

// Mounting draws Element Plus widgets in jsdom: give slow, busy machines room.
describe('cl-upload', { timeout: 30_000 }, () => {
  it('a chosen picture is uploaded and its address passed on; the add tile then hides', async () => {
    const w = mount(ClUpload, { props: { modelValue: '' } })
    expect(w.find('.cl-upload__chooser').isVisible()).toBe(true)
    choose(chooserInput(w), png('a.png'))
    await flushPromises()
    expect(toUpload).toHaveBeenCalledWith(expect.any(File), expect.objectContaining({ prefixPath: 'app/base' }))
    expect(w.emitted('update:modelValue')).toEqual([['https://cdn.test/a.png']])
    expect(w.emitted('change')).toEqual([['https://cdn.test/a.png']])
    expect(w.emitted('success')).toHaveLength(1)
    await w.setProps({ modelValue: 'https://cdn.test/a.png' })
    expect(w.findAll('.cl-upload-item')).toHaveLength(1)
    expect(w.find('.cl-upload__chooser').attributes('style')).toContain('display: none')
  })

  it('clicking a tile chooses a replacement for it', async () => {
    const w = mount(ClUpload, { props: { modelValue: 'https://cdn.test/old.png' }, attachTo: document.body })
    const replacer = w.find('.cl-upload__replacer').element as HTMLInputElement
    const click = vi.spyOn(replacer, 'click').mockImplementation(() => {})
    await w.find('.cl-upload__tile').trigger('click')
    expect(click).toHaveBeenCalled()
    choose(replacer, png('new.png'))
    await flushPromises()
    expect(w.emitted('update:modelValue')).toEqual([['https://cdn.test/new.png']])
    expect(w.findAll('.cl-upload-item')).toHaveLength(1)
    w.unmount()
  })

  it('a disabled component neither adds nor replaces; a failed upload shows on its tile', async () => {
    const w = mount(ClUpload, { props: { modelValue: 'https://cdn.test/old.png', disabled: true } })
    const click = vi.spyOn(w.find('.cl-upload__replacer').element as HTMLInputElement, 'click')
    await w.find('.cl-upload__tile').trigger('click')
    expect(click).not.toHaveBeenCalled()

    toUpload.mockRejectedValueOnce(new Error('403 Access Denied'))
    const multi = mount(ClUpload, { props: { multiple: true } })
    choose(chooserInput(multi), png('a.png'))
    await flushPromises()
    expect(multi.find('.cl-upload-item__error').text()).toBe('403 Access Denied')
    expect(multi.emitted('update:modelValue')).toBeUndefined()
    expect(multi.emitted('error')).toHaveLength(1)
  })

  it('type "file": a button, tiles below it, and the drop text with the size limit', async () => {
    const w = mount(ClUpload, { props: { type: 'file', multiple: true, modelValue: ['https://cdn.test/r.pdf'] } })
    expect(w.find('button').text()).toBe('选择文件')
    expect(w.findAll('.cl-upload-item')).toHaveLength(1)
    const drag = mount(ClUpload, { props: { type: 'file', drag: true, limitSize: 5 } })
    expect(drag.find('button').exists()).toBe(false)
    expect(drag.find('.cl-upload__drop-text').text()).toBe('点击上传或将文件拖动到此处，文件大小限制5M')
  })

  it('inside a form field the field is validated again when the value changes', async () => {
    const validate = vi.fn(async () => true)
    const value = ref<any>('')
    const Field = defineComponent(() => {
      provide(formItemContextKey, { validate } as any)
      return () => h(ClUpload, { modelValue: value.value, 'onUpdate:modelValue': (v: any) => (value.value = v) })
    })
    const w = mount(Field)
    choose(chooserInput(w), png('b.png'))
    await flushPromises()
    expect(value.value).toBe('https://cdn.test/b.png')
    expect(validate).toHaveBeenCalledWith('change')
  })

  it('object addresses made for previews are released when the component goes', async () => {
    toUpload.mockImplementation(() => new Promise(() => {}))
    const w = mount(ClUpload, { props: { multiple: true } })
    choose(chooserInput(w), png('a.png'), png('b.png'))
    await flushPromises()
    expect(URL.createObjectURL).toHaveBeenCalledTimes(2)
    w.unmount()
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(2)
  })

  it('"upload" replaces the tiles with one file; "add" keeps the tiles and their transfers', async () => {
    const transfers: AbortSignal[] = []
    toUpload.mockImplementation((_file: File, options: any) => {
      transfers.push(options.signal)
      return new Promise(() => {})
    })
    const w = mount(ClUpload, { props: { multiple: true, type: 'file' } })
    const exposed = w.vm as any
    exposed.add(png('a.png'))
    exposed.add(png('b.png'))
    await flushPromises()
    expect(exposed.list.map((e: any) => e.name)).toEqual(['a.png', 'b.png'])
    expect(transfers.map((s) => s.aborted)).toEqual([false, false])
    exposed.upload(png('c.png'))
    await flushPromises()
    expect(exposed.list.map((e: any) => e.name)).toEqual(['c.png'])
    expect(transfers.map((s) => s.aborted)).toEqual([true, true, false])
  })

  it('a failed tile is removed from its own action, and the files that arrived are passed on', async () => {
    toUpload.mockImplementation(async (file: File) => {
      if (file.name === 'bad.png') throw new Error('403 Access Denied')
      return { key: 'k', fileId: 'f', url: `https://cdn.test/${file.name}` }
    })
    const w = mount(ClUpload, { props: { multiple: true } })
    choose(chooserInput(w), png('a.png'), png('bad.png'), png('c.png'))
    await flushPromises()
    expect(w.emitted('update:modelValue')).toBeUndefined()

    const failed = w.findAll('.cl-upload-item')[1]
    expect(failed.find('.cl-upload-item__error').text()).toBe('403 Access Denied')
    // Nothing to preview or copy yet: only the corner mark that removes it.
    expect(failed.findAll('.cl-upload-item__action')).toHaveLength(0)
    await failed.find('.cl-upload-item__close').trigger('click')
    await flushPromises()
    expect(w.findAll('.cl-upload-item')).toHaveLength(2)
    expect(w.emitted('update:modelValue')).toEqual([[['https://cdn.test/a.png', 'https://cdn.test/c.png']]])
  })
})

