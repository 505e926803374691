import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import TextKey from './index.vue'
import LazySelect from '../lazy-select/index.vue'

describe('the key cell of a text', () => {
  const cell = () => {
    const row: Record<string, any> = { id: 1, name: 'title', status: 100, level: 10 }
    // The widget library is not installed here: its select and icon are stubs, the cell's own logic is what is tried.
    const w = mount(TextKey, { props: { row }, global: { stubs: { 'el-select': true, 'el-option': true, 'el-icon': true } } })
    const [status, level] = w.findAllComponents(LazySelect)
    return { row, status, level }
  }

  it.each([
    ['status', 'status', 100],
    ['priority', 'level', 10],
  ] as const)('choosing the %s the row already has leaves it unchanged', (_, field, same) => {
    const { row, status, level } = cell()
    ;(field === 'status' ? status : level).vm.$emit('change', same)
    expect(row.flag).toBeUndefined()
    expect(row[field]).toBe(same)
  })

  it.each([
    ['status', 'status', 10],
    ['priority', 'level', 100],
  ] as const)('choosing another %s stores it and marks the row changed', (_, field, other) => {
    const { row, status, level } = cell()
    ;(field === 'status' ? status : level).vm.$emit('change', other)
    expect(row[field]).toBe(other)
    expect(row.flag).toBe(true)
  })
})
