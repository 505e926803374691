import { describe, expect, it, vi, afterEach } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import CodeJson from './index.vue'
import { codeText } from './format'

describe('codeText', () => {
  it.each([
    [{ a: 1 }, '{\n    "a": 1\n}'],
    [[1, 'x'], '[\n    1,\n    "x"\n]'],
    ['<b>as it is</b>', '<b>as it is</b>'],
    [12, ''],
    [null, ''],
    [undefined, ''],
    [true, ''],
  ])('%j is shown as %j', (value, shown) => {
    expect(codeText(value)).toBe(shown)
  })

  it('a value with a cycle shows nothing instead of throwing', () => {
    const a: Record<string, unknown> = {}
    a.self = a
    expect(codeText(a)).toBe('')
  })
})

describe('cl-code-json', () => {
  afterEach(() => vi.restoreAllMocks())

  it('shows markup as text and says "复制成功" only after a copy that succeeded', async () => {
    const success = vi.spyOn(ElMessage, 'success').mockImplementation(() => ({ close() {} }) as never)
    const error = vi.spyOn(ElMessage, 'error').mockImplementation(() => ({ close() {} }) as never)
    const writeText = vi.fn().mockResolvedValue(undefined)
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true })

    const w = mount(CodeJson, { props: { modelValue: { html: '<img src=x onerror=alert(1)>' } } })
    expect(w.find('img').exists()).toBe(false)
    expect(w.find('pre').text()).toContain('<img src=x onerror=alert(1)>')

    await w.find('button').trigger('click')
    await flushPromises()
    expect(writeText).toHaveBeenCalledWith(w.find('pre').text())
    expect(success).toHaveBeenCalledWith('复制成功')

    writeText.mockRejectedValue(new Error('denied'))
    document.execCommand = vi.fn().mockReturnValue(false)
    await w.find('button').trigger('click')
    await flushPromises()
    expect(success).toHaveBeenCalledTimes(1)
    expect(error).toHaveBeenCalledWith('复制失败')
  })

  it('in pop-over form draws one line and no code view until opened', () => {
    const w = mount(CodeJson, { props: { modelValue: { a: 1 }, popover: true } })
    expect(w.find('.cl-code-json__line').text()).toContain('"a": 1')
    expect(w.find('pre').exists()).toBe(false)
  })
})
