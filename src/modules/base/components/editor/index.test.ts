// The editor selector draws the named editor when one is registered, else a text field.
import { describe, expect, it } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { mount } from '@vue/test-utils'
import ClEditor from './index.vue'

const Fake = defineComponent({
  name: 'cl-editor-fake',
  props: { modelValue: String, height: Number },
  setup(props, { expose, slots }) {
    expose({ formatCode: () => 'formatted' })
    return () => h('div', { class: 'fake' }, [`${props.modelValue}|${props.height}`, slots.extra?.({ n: 1 })])
  },
})

describe('cl-editor', () => {
  it('draws the registered editor with its properties and slots and offers its members', () => {
    const selector = ref<any>()
    const w = mount(() => h(ClEditor, { ref: selector, name: 'cl-editor-fake', modelValue: 'abc', height: 3 }, { extra: ({ n }: { n: number }) => `slot ${n}` }), {
      global: { components: { 'cl-editor-fake': Fake } },
    })
    expect(w.find('.fake').text()).toBe('abc|3slot 1')
    expect(selector.value.formatCode()).toBe('formatted')
    expect('formatCode' in selector.value).toBe(true)
  })

  it('falls back to a four-row text field with the same properties', async () => {
    const w = mount(ClEditor, { props: { name: 'cl-editor-none', modelValue: 'text' } as any })
    const area = w.find('textarea')
    expect(area.element.value).toBe('text')
    expect(area.attributes('rows')).toBe('4')
    expect(area.attributes('placeholder')).toBe('请输入')
  })
})
