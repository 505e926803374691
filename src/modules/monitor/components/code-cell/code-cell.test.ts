import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { nextTick } from 'vue'
import CodeJson from '/$/base/components/code-json/index.vue'
import CodeCell from './index.vue'

describe('monitor-code-cell', () => {
  it('builds its pop-over on the first hover and closes it when the pointer leaves the cell', async () => {
    const w = mount(CodeCell, {
      props: { modelValue: { index: 18 } },
      global: { components: { 'cl-code-json': CodeJson } },
      attachTo: document.body,
    })
    expect(w.findComponent(CodeJson).exists()).toBe(false)
    const before = w.find('.cl-code-json__line')
    expect(before.text()).toContain('"index": 18')

    const heard: string[] = []
    await before.trigger('mouseenter')
    await nextTick()
    const line = w.find('.cl-code-json__line').element
    expect(line).not.toBe(before.element)
    // The line the pop-over hangs from was told the pointer is over it.
    line.addEventListener('mouseleave', () => heard.push('leave'))

    // The browser still counts the pointer as over the replaced line: only the cell hears it leave.
    await w.find('.monitor-code-cell').trigger('mouseleave')
    expect(heard).toEqual(['leave'])
    w.unmount()
  })
})
