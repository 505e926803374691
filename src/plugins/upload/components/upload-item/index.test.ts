// One tile: what it shows while uploading, after an upload and after a failure; playing media;
// its menu; and the previews it opens.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import UploadTile from './index.vue'
import FileViewer from '../file-viewer/index.vue'
import type { UploadItem } from '../upload/types'

const item = (fields: Partial<UploadItem>): UploadItem => reactive({ uid: 1, type: 'file', progress: 100, url: '', preload: '', ...fields }) as UploadItem

beforeEach(() => {
  vi.spyOn(ElMessage, 'success').mockImplementation((() => {}) as any)
  vi.spyOn(ElMessage, 'warning').mockImplementation((() => {}) as any)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

// Mounting draws Element Plus widgets in jsdom: give slow, busy machines room.
describe('cl-upload-item', { timeout: 30_000 }, () => {
  it.each([
    [0, true],
    [99, true],
    [100, false],
    [-1, false],
  ])('progress %d: overlay shown %s', (progress, shown) => {
    const w = mount(UploadTile, { props: { item: item({ name: 'a.bin', progress }) } })
    expect(w.find('.cl-upload-item__progress').exists()).toBe(shown)
    if (shown) expect(w.find('.cl-upload-item__percent').text()).toBe(`${progress}%`)
  })

  it('the tag shows the extension in capitals on the kind colour; actions only once uploaded', async () => {
    const w = mount(UploadTile, { props: { item: item({ name: 'sheet.xlsx', type: 'excel' }) } })
    expect(w.find('.cl-upload-item__tag').text()).toBe('XLSX')
    expect(w.find('.cl-upload-item__tag').attributes('style')).toContain('background-color: rgb(83, 211, 156)')
    expect(w.find('.cl-upload-item__name').text()).toBe('sheet')
    expect(w.find('.cl-upload-item__actions').exists()).toBe(false)
    await w.setProps({ item: item({ name: 'sheet.xlsx', type: 'excel', url: 'https://cdn.test/k_sheet.xlsx' }) })
    expect(w.find('.cl-upload-item__actions').exists()).toBe(true)
    await w.setProps({ showTag: false, disabled: true })
    expect(w.find('.cl-upload-item__tag').exists()).toBe(false)
    expect(w.findAll('.cl-upload-item__action')).toHaveLength(1)
    await w.setProps({ deletable: true })
    expect(w.findAll('.cl-upload-item__action')).toHaveLength(2)
  })

  it('a picture that does not load becomes the kind tile with "加载失败"', async () => {
    const w = mount(UploadTile, { props: { item: item({ type: 'image', url: 'https://cdn.test/a.png', name: 'a.png' }) } })
    await w.find('img').trigger('error')
    expect(w.find('img').exists()).toBe(false)
    expect(w.find('.cl-upload-item__kind').text()).toContain('加载失败')
  })

  it('a picture address that is not http(s), an object or picture data is not shown', () => {
    const w = mount(UploadTile, { props: { item: item({ type: 'image', url: 'javascript:alert(1)//a.png' }) } })
    expect(w.find('img').exists()).toBe(false)
  })

  it('playing one media tile stops the others of its list; the mark clears when playback ends', async () => {
    const list = [item({ uid: 1, type: 'audio', url: 'https://cdn.test/1.mp3', isPlay: true }), item({ uid: 2, type: 'audio', url: 'https://cdn.test/2.mp3' })]
    const w = mount(UploadTile, { props: { item: list[1], list } })
    const play = vi.spyOn(HTMLMediaElement.prototype, 'play').mockResolvedValue()
    const pause = vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(() => {})
    await w.find('.cl-upload-item__action').trigger('click')
    expect(list.map((e) => e.isPlay)).toEqual([false, true])
    expect(play).toHaveBeenCalled()
    expect(w.find('.cl-upload-item').classes()).toContain('is-playing')
    await w.find('audio').trigger('ended')
    expect(list[1].isPlay).toBe(false)
    await flushPromises()
    expect(pause).toHaveBeenCalled()
  })

  it('remove asks its list to drop it', async () => {
    const it1 = item({ url: 'https://cdn.test/a.pdf', type: 'pdf' })
    const w = mount(UploadTile, { props: { item: it1 } })
    await w.findAll('.cl-upload-item__action')[1].trigger('click')
    expect(w.emitted('remove')).toEqual([[it1]])
  })

  it('the actions keep their own clicks; a click beside them reaches the tile (replace, select)', async () => {
    const onTile = vi.fn()
    const w = mount({ components: { UploadTile }, setup: () => ({ it1: item({ url: 'https://cdn.test/a.pdf', type: 'pdf' }), onTile }), template: '<div @click="onTile"><upload-tile :item="it1" /></div>' })
    for (const action of w.findAll('.cl-upload-item__action')) await action.trigger('click')
    expect(onTile).not.toHaveBeenCalled()
    await w.find('.cl-upload-item__actions').trigger('click')
    expect(onTile).toHaveBeenCalledTimes(1)
  })
})

describe('file viewer', { timeout: 30_000 }, () => {
  it('office documents open in the viewer page with the address as one query value', async () => {
    const w = mount(FileViewer, { attachTo: document.body })
    ;(w.vm as any).open({ type: 'word', url: 'https://cdn.test/app%2Fbase%2Fk_a.docx?sign=1&t=2' })
    const frame = await vi.waitFor(() => {
      const found = document.querySelector('iframe.cl-file-viewer__frame')
      if (!found) throw new Error('no frame yet')
      return found
    }, { timeout: 10_000 })
    expect(frame.getAttribute('src')).toBe('https://view.officeapps.live.com/op/view.aspx?src=' + encodeURIComponent('https://cdn.test/app/base/k_a.docx?sign=1&t=2'))
    expect(document.body.textContent).toContain('文档预览')
    w.unmount()
  })

  it.each<[{ type?: string; url: string }, string | null]>([
    [{ type: 'file', url: 'https://cdn.test/a.txt' }, 'https://cdn.test/a.txt'],
    [{ type: 'file', url: 'javascript:alert(1)' }, null],
    [{ type: 'pdf', url: 'file:///etc/a.pdf' }, null],
    [{ url: 'https://cdn.test/a.txt' }, null],
  ])('%j opens %s', async (file, opened) => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null)
    const w = mount(FileViewer, { attachTo: document.body })
    ;(w.vm as any).open(file)
    await flushPromises()
    if (opened) expect(open).toHaveBeenCalledWith(opened, '_blank', 'noopener,noreferrer')
    else expect(open).not.toHaveBeenCalled()
    expect(document.querySelector('iframe')).toBeNull()
    if (!opened && file.type) expect(ElMessage.warning).toHaveBeenCalledWith('加载失败')
    w.unmount()
  })
})
