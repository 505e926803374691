import { afterEach, describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import { buildChoice, readChoice } from './choice'
import { mountWithCrud, page, settle } from '../../test/helpers'

const KEY = 'column-custom__goods'

describe('ClColumnCustom', () => {
  afterEach(() => {
    localStorage.clear()
    document.body.innerHTML = ''
  })

  const columns = () =>
    reactive<any[]>([
      { type: 'selection' },
      { prop: 'a', label: 'A' },
      { prop: 'b', label: 'B', hidden: true },
      { prop: 'c', label: 'C', orderNum: -1 },
      { type: 'op' },
    ])

  it('builds its list from the columns, checked unless hidden, ordered by orderNum', () => {
    expect(buildChoice(columns(), undefined)).toEqual([
      { label: 'C', prop: 'c', checked: true, orderNum: 0 },
      { label: 'A', prop: 'a', checked: true, orderNum: 1 },
      { label: 'B', prop: 'b', checked: false, orderNum: 2 },
    ])
  })

  it.each([
    ['damaged text', 'not json ['],
    ['a record', JSON.stringify({ prop: 'a' })],
    ['a list of junk', JSON.stringify([1, null, 'x'])],
  ])('takes %s under its key as nothing stored', (_name, stored) => {
    localStorage.setItem(KEY, stored)
    expect(readChoice('goods')).toBeUndefined()
    const w = mountWithCrud(page(() => ({ cols: columns() }), `<cl-column-custom name="goods" :columns="cols" />`))
    expect(w.find('button').text()).toBe('自定义列')
    w.unmount()
  })

  it('keeps visibility and order across reloads until reset', async () => {
    localStorage.setItem(KEY, JSON.stringify([{ prop: 'b', checked: true }, { prop: 'a', checked: false }]))
    const cols = columns()
    const w = mountWithCrud(page(() => ({ cols }), `<cl-column-custom ref="Custom" name="goods" :columns="cols" />`))
    await settle()
    const byProp = (p: string) => cols.find((c) => c.prop === p)
    expect([byProp('b').orderNum, byProp('b').hidden]).toEqual([0, false])
    expect([byProp('a').orderNum, byProp('a').hidden]).toEqual([1, true])
    expect((w.vm as any).$refs.Custom.summary({ a: 1, b: 2, c: 3 })).toEqual([2, 3])

    await w.find('button').trigger('click')
    await settle()
    const reset = Array.from(document.querySelectorAll<HTMLButtonElement>('.el-dialog button')).find((b) => b.textContent?.trim() === '重置')!
    reset.click()
    await settle()
    expect(localStorage.getItem(KEY)).toBeNull()
    expect(cols.filter((c) => c.prop).map((c) => [c.prop, !!c.hidden])).toEqual([
      ['a', false],
      ['b', false],
      ['c', false],
    ])
    w.unmount()
  })
})
