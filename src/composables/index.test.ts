import { describe, expect, it, vi } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { mount } from '@vue/test-utils'
import { useParent } from './index'

describe('useParent', () => {
  it('useParent finds the nearest parent by name and takes its exposed interface', () => {
    const got = vi.fn()
    const Child = defineComponent({
      setup() {
        const target = ref<any>()
        useParent('cl-crud', target)
        got(target.value)
        return () => h('i')
      },
    })
    const Crud = defineComponent({
      name: 'cl-crud',
      setup(_, { expose }) {
        expose({ refresh: 'yes' })
        return () => h('div', h(Child))
      },
    })
    mount(Crud)
    expect(got.mock.calls[0][0].refresh).toBe('yes')
  })
})
