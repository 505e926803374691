import { afterEach, describe, expect, it, vi } from 'vitest'
import { screen } from '../../lib/util'
import { mountWithCrud, page, settle } from '../../test/helpers'

function mountForm() {
  const w = mountWithCrud(page(() => ({}), `<cl-form ref="Form" />`))
  return { w, form: (w.vm as any).$refs.Form }
}

const input = (i = 0) => document.querySelectorAll<HTMLInputElement>('.el-dialog input')[i]

describe('cl-form', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    vi.useRealTimers()
    screen.isMini = false
    document.body.innerHTML = ''
  })

  it('keeps op, props and dialog of earlier openings but not their title or values', async () => {
    const { w, form } = mountForm()
    form.open({ title: 'First', op: { saveButtonText: 'Store' }, items: [], form: { a: 1 } })
    await settle()
    form.close()
    form.open({ items: [] })
    await settle()
    expect(form.config.title).toBeUndefined()
    expect(form.config.op.saveButtonText).toBe('Store')
    expect(form.form).toEqual({})
    w.unmount()
  })

  it('a list of footer buttons replaces the default one', async () => {
    const { w, form } = mountForm()
    form.open({ op: { buttons: ['save'] }, items: [] })
    await settle()
    expect(Array.from(document.querySelectorAll('.el-dialog__footer button')).map((b) => b.textContent?.trim())).toEqual(['保存'])
    w.unmount()
  })

  it('logs an opening without options', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { w, form } = mountForm()
    form.open()
    expect(error).toHaveBeenCalledWith('Options is not null')
    expect(form.visible).toBe(false)
    w.unmount()
  })

  it('reports each changed field; a record field counts as changed every time', async () => {
    const change = vi.fn()
    const { w, form } = mountForm()
    form.open({ items: [{ prop: 'a', value: 1, component: 'el-input' }, { prop: 'tags', value: ['x'], component: 'el-input' }], on: { change } })
    await settle()
    change.mockClear()
    form.setForm('a', 2)
    await settle()
    expect(change.mock.calls.map((c) => c[1])).toEqual(['a'])
    change.mockClear()
    form.setForm('tags', [...form.form.tags])
    await settle()
    expect(change.mock.calls.map((c) => c[1])).toEqual(['tags'])
    w.unmount()
  })

  it('brings forward the tab of the first invalid field; a checked tab change needs a valid tab', async () => {
    const submit = vi.fn()
    const { w, form } = mountForm()
    form.open({
      items: [
        { type: 'tabs', props: { labels: [{ label: 'One', value: 'one' }, { label: 'Two', value: 'two' }] } },
        { prop: 'a', label: 'A', group: 'one', component: 'el-input' },
        { prop: 'b', label: 'B', group: 'two', required: true, component: 'el-input' },
      ],
      on: { submit },
    })
    await settle()
    expect(form.tab.active).toBe('one')
    await form.submit()
    await settle()
    expect(form.tab.active).toBe('two')
    expect(submit).not.toHaveBeenCalled()

    expect(await form.changeTab('one', true)).toBe(false)
    expect(form.tab.active).toBe('two')
    form.setForm('b', 'filled')
    expect(await form.changeTab('one', true)).toBe(true)
    expect(form.tab.active).toBe('one')
    w.unmount()
  })

  it('Enter in a single text field submits without reloading the page', async () => {
    const submit = vi.fn((_data, { done }) => done())
    const { w, form } = mountForm()
    form.open({ items: [{ prop: 'q', component: 'el-input' }], on: { submit } })
    await settle()
    const event = new Event('submit', { cancelable: true })
    document.querySelector('.el-dialog form')!.dispatchEvent(event)
    await settle()
    expect(event.defaultPrevented).toBe(true)
    expect(submit).toHaveBeenCalledWith({ q: undefined }, expect.anything())
    w.unmount()
  })

  it('plugins run once per name, the later winning; their hooks run on open, submit and close', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] })
    const calls: string[] = []
    const first = function focus({ onOpen }: any) {
      onOpen(() => calls.push('first'))
    }
    const second = function focus({ onOpen, onSubmit, onClose }: any) {
      onOpen(() => calls.push('second'))
      onSubmit((data: any) => ({ ...data, added: true }))
      onClose(() => calls.push('closed'))
    }
    const handler = vi.fn((_d, { done }) => done())
    const { w, form } = mountForm()
    form.open({ items: [], on: { submit: handler } }, [first, second])
    vi.advanceTimersByTime(20)
    expect(calls).toEqual(['second'])
    vi.useRealTimers()
    await form.submit()
    expect(handler.mock.calls[0][0]).toEqual({ added: true })
    form.close()
    await settle()
    expect(calls).toEqual(['second', 'closed'])
    w.unmount()
  })

  it('a check-box group given null shows an empty list that takes ticks; null goes back only when left empty', async () => {
    const languages = { name: 'el-checkbox-group', options: [{ label: '英语', value: 'en' }, { label: '日语', value: 'ja' }] }
    const boxes = () => Array.from(document.querySelectorAll<HTMLElement>('.el-dialog .el-checkbox'))
    for (const [how, tick, sent] of [
      ['opened with the record', true, ['en']],
      ['opened with the record', false, null],
      ['bound after opening', true, ['en']],
      ['bound after opening', false, null],
    ] as const) {
      const handler = vi.fn((_d, { done }) => done())
      const { w, form } = mountForm()
      const record = { id: 1, supportedLanguages: null, keep: null }
      const items = [{ prop: 'supportedLanguages', value: [], component: languages }, { prop: 'keep', component: 'el-input' }]
      if (how === 'opened with the record') form.open({ items, form: record, on: { submit: handler } })
      else {
        form.open({ items, on: { submit: handler } })
        form.bindForm(record)
      }
      await settle()
      expect(form.form.supportedLanguages, how).toEqual([])
      if (tick) {
        boxes()[0].click()
        await settle()
        expect(boxes()[0].classList.contains('is-checked'), how).toBe(true)
      }
      await form.submit()
      expect(handler.mock.calls[0][0], `${how}, ticked: ${tick}`).toEqual({ id: 1, supportedLanguages: sent, keep: null })
      w.unmount()
      document.body.innerHTML = ''
    }
  })

  it('on a narrow screen the dialog is full screen and every item takes the full width', async () => {
    screen.isMini = true
    const { w, form } = mountForm()
    form.open({ items: [{ prop: 'a', span: 12, component: 'el-input' }] })
    await settle()
    expect(document.querySelector('.el-dialog')!.classList.contains('is-fullscreen')).toBe(true)
    expect(document.querySelector('.el-col')!.classList.contains('el-col-24')).toBe(true)
    expect(input(0)).toBeDefined()
    w.unmount()
  })
})
