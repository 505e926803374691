import { describe, expect, it } from 'vitest'
import { mountWithCrud, page, settle } from '../../test/helpers'

describe('cl-dict', () => {
  const options = [1, 2, 3, 4, 5, 6].map((v) => ({ label: 'L' + v, value: v }))

  it('shows five of six tags and "..." that shows the rest', async () => {
    const w = mountWithCrud(page(() => ({ options }), `<cl-dict :model-value="[1, 2, 3, 4, 5, 6]" :options="options" />`))
    expect(w.findAll('.el-tag').map((t) => t.text())).toEqual(['L1', 'L2', 'L3', 'L4', 'L5'])
    await w.find('.cl-dict__more').trigger('click')
    await settle()
    expect(w.findAll('.el-tag')).toHaveLength(6)
    expect(w.find('.cl-dict__more').exists()).toBe(false)
    w.unmount()
  })

  it('as text joins the labels; a formatter’s markup stays text', () => {
    const text = mountWithCrud(page(() => ({ options }), `<cl-dict model-value="1,2" text :options="[{ label: 'a', value: '1' }, { label: 'b', value: '2' }]" />`))
    expect(text.text()).toBe('a,b')
    const formatted = mountWithCrud(page(() => ({ f: () => '<b>x</b>' }), `<cl-dict :model-value="1" :formatter="f" />`))
    expect(formatted.text()).toBe('<b>x</b>')
    expect(formatted.find('b').exists()).toBe(false)
  })
})
