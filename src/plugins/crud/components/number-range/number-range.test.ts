import { describe, expect, it } from 'vitest'
import { mountWithCrud, page } from '../../test/helpers'

describe('ClNumberRange', () => {
  it('limits the start by the end and the end by the start', () => {
    const w = mountWithCrud(page(() => ({ v: [10, 20] }), `<cl-number-range v-model="v" :min="1" :max="50" />`))
    const [start, end] = w.findAllComponents({ name: 'ElInputNumber' })
    expect([start.props('min'), start.props('max')]).toEqual([1, 20])
    expect([end.props('min'), end.props('max')]).toEqual([10, 50])
    start.vm.$emit('update:modelValue', 15)
    expect((w.vm as any).v).toEqual([15, 20])
    w.unmount()
  })
})
