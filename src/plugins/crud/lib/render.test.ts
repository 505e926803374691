import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, reactive } from 'vue'
import { renderNode } from './render'
import { mountWithCrud } from '../test/helpers'

/** Draws one description inside a mounted component, with a record to bind to. */
function draw(desc: unknown, opts: Record<string, any> = {}, slots: Record<string, any> = {}) {
  const scope = reactive<Record<string, any>>({ name: 'Ada' })
  const w = mountWithCrud(
    defineComponent({
      setup: () => () => h('div', { class: 'host' }, [renderNode(desc, { scope, prop: 'name', slots, ...opts })]),
    }),
  )
  return { w, scope }
}

describe('component descriptions', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('binds a named component two-way to the scope’s field', async () => {
    const { w, scope } = draw('el-input')
    const input = w.find('input')
    expect(input.element.value).toBe('Ada')
    await input.setValue('Bo')
    expect(scope.name).toBe('Bo')
  })

  it('draws a page slot with the scope and the field', () => {
    const slot = vi.fn(({ scope, prop }: any) => h('b', `${prop}=${scope[prop]}`))
    const { w } = draw('slot-name', {}, { 'slot-name': slot })
    expect(w.find('b').text()).toBe('name=Ada')
  })

  it.each([
    ['a missing slot', 'slot-nope', 'slot-nope is not found'],
    ['a record without a name', { props: {} }, 'Error，component name is required'],
    ['a number', 42, 'Component options error'],
  ])('draws an error box for %s', (_n, desc, title) => {
    const { w } = draw(desc)
    expect(w.find('.cl-error-message').text()).toBe(title)
  })

  it('evaluates a props function once and keeps it; fills options of a select; gives the drawn component to ref', async () => {
    const props = vi.fn(() => ({ placeholder: 'choose' }))
    const ref = vi.fn()
    const desc = { name: 'el-select', props, options: ['a', { label: 'B', value: 'b' }], ref }
    const { w } = draw(desc)
    draw(desc)
    expect(props).toHaveBeenCalledTimes(1)
    await new Promise((r) => setTimeout(r, 5))
    expect(ref).toHaveBeenCalledWith(expect.objectContaining({ focus: expect.any(Function) }))
    const options = w.findAllComponents({ name: 'ElOption' })
    expect(options.map((o: any) => [o.props('label'), o.props('value')])).toEqual([
      ['a', 'a'],
      ['B', 'b'],
    ])
  })

  it('registers a component given with the description on first use, draws functions and elements', () => {
    const vm = defineComponent({ props: ['modelValue'], setup: (p) => () => h('em', String(p.modelValue)) })
    expect(draw({ name: 'own-thing', vm }).w.find('em').text()).toBe('Ada')
    expect(draw(({ scope, h: make }: any) => make('i', scope.name)).w.find('i').text()).toBe('Ada')
    expect(draw(h('s', 'as is')).w.find('s').text()).toBe('as is')
  })

  it('gives a text input of a form item the placeholder label and disables what the form disables', () => {
    const { w } = draw({ name: 'el-input' }, { isForm: true, _data: { isDisabled: true } })
    expect(w.find('input').attributes('placeholder')).toBe('请输入')
    expect(w.find('input').element.disabled).toBe(true)
  })
})
