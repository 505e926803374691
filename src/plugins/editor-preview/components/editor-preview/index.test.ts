// The preview dialog: what it shows for each kind of content, its tabs and the copy button.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { flushPromises, mount } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import ClEditor from '/$/base/components/editor/index.vue'
import Preview from './index.vue'
import { previewText } from './content'

const copied: string[] = []
beforeEach(() => {
  copied.length = 0
  // Without a clipboard permission the copy goes through a selected text area, as in the shell.
  document.execCommand = ((command: string) => {
    const areas = document.querySelectorAll('body > textarea')
    if (command === 'copy') copied.push((areas[areas.length - 1] as HTMLTextAreaElement).value)
    return true
  }) as typeof document.execCommand
  vi.spyOn(ElMessage, 'success').mockImplementation((() => {}) as any)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

const Wang = defineComponent({
  name: 'cl-editor-wang',
  props: { modelValue: String, preview: Boolean },
  setup: (props) => () => h('div', { class: 'fake-wang' }, `${props.preview ? 'read-only' : 'editable'}:${props.modelValue}`),
})

function open(props: Record<string, unknown>, arg?: unknown) {
  const w = mount(Preview, { props, attachTo: document.body, global: { components: { 'cl-editor': ClEditor, 'cl-editor-wang': Wang } } })
  ;(w.vm as any).open(arg)
  return flushPromises().then(() => w)
}

const dialog = () => document.querySelector('.cl-editor-preview__dialog')!

// Mounting draws Element Plus widgets in jsdom: give slow, busy machines room.
describe('cl-editor-preview', { timeout: 30_000 }, () => {
  it.each([
    ['text', 'a <b>b</b>\nc', 'a <b>b</b>\nc'],
    ['an object', { a: [1] }, '{\n    "a": [\n        1\n    ]\n}'],
    ['a number', 7, undefined],
    ['null', null, undefined],
  ])('shows %s', (_, value, text) => {
    expect(previewText(value)).toBe(text)
  })

  it('plain text is text, never markup; the title follows the type', async () => {
    await open({ modelValue: '<img src=x onerror=alert(1)>' })
    expect(dialog().querySelector('.cl-editor-preview__text')!.textContent).toBe('<img src=x onerror=alert(1)>')
    expect(dialog().querySelector('img')).toBeNull()
    expect(dialog().textContent).toContain('文本预览')
  })

  it('rich text goes to its editor in read-only mode; the formatter runs first', async () => {
    await open({ name: 'wang', formatter: (v: unknown) => `<p>${v}</p>` }, 'x')
    expect(dialog().querySelector('.fake-wang')!.textContent).toBe('read-only:<p>x</p>')
  })

  it('code: the first tab is shown, a tab strip only for several tabs, and "复制" copies the shown text', async () => {
    await open({ type: 'code', tabs: [{ name: 'a', data: { k: 1 } }, { name: 'b', data: 'two' }] })
    expect(dialog().textContent).toContain('代码预览')
    expect(dialog().querySelectorAll('.el-tabs__item')).toHaveLength(2)
    expect(dialog().querySelector('.cl-editor-preview__text')!.textContent).toBe('{\n    "k": 1\n}')
    const copy = [...dialog().querySelectorAll('button')].find((b) => b.textContent?.trim() === '复制')!
    copy.click()
    await flushPromises()
    expect(copied).toEqual(['{\n    "k": 1\n}'])
    expect(ElMessage.success).toHaveBeenCalledWith('复制成功')

    document.body.innerHTML = ''
    await open({ type: 'code', tabs: [{ name: 'only', data: 'x' }] })
    expect(dialog().querySelector('.el-tabs')).toBeNull()
  })

  it('a value that is neither text nor object keeps the previous text', async () => {
    const w = await open({ modelValue: 'first' })
    ;(w.vm as any).open(42)
    await flushPromises()
    expect(dialog().querySelector('.cl-editor-preview__text')!.textContent).toBe('first')
  })
})
