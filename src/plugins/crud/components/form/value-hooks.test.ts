import { afterEach, describe, expect, it, vi } from 'vitest'
import { registerFormHook, runHooks, type HookConfig } from './value-hooks'
import { expandNested, readNested, setByPath } from './nested'

/** Binds `value` into a form as field "f", then submits a copy of the form as it stands. */
function roundTrip(hook: HookConfig, value: unknown, extra: Record<string, any> = {}, edit?: (bound: any) => any) {
  const memo = new Map()
  const form: Record<string, any> = { ...extra, f: value }
  runHooks(hook, 'bind', 'f', form, memo)
  const bound = form.f
  if (edit) form.f = edit(form.f)
  const sent: Record<string, any> = JSON.parse(JSON.stringify(form))
  runHooks(hook, 'submit', 'f', sent, memo)
  return { bound, sent: sent.f, form: sent }
}

describe('value hooks', () => {
  afterEach(() => vi.restoreAllMocks())

  it.each<[string, HookConfig, unknown, unknown, unknown]>([
    ['number of a text', 'number', '12', 12, 12],
    ['number of a list', 'number', ['1', '2'], [1, 2], [1, 2]],
    ['number keeps empty', 'number', '', '', ''],
    ['number keeps null', 'number', null, null, null],
    ['string of a number', 'string', 5, '5', '5'],
    ['split of a text', 'split', 'a,,b', ['a', 'b'], ['a', 'b']],
    ['split keeps a list', 'split', ['a'], ['a'], ['a']],
    ['split of a number keeps it', 'split', 7, [7], [7]],
    ['split of nothing', 'split', undefined, [], []],
    ['join of a list', 'join', ['a', 'b'], 'a,b', 'a,b'],
    ['join keeps a text', 'join', 'a', 'a', 'a'],
    ['boolean of 1', 'boolean', 1, true, true],
    ['boolean of "0"', 'boolean', '0', false, false],
    ['boolean of "false"', 'boolean', 'false', false, false],
    ['booleanNumber of true', 'booleanNumber', true, 1, 1],
    ['booleanNumber of 0', 'booleanNumber', 0, 0, 0],
    ['splitJoin round trip', 'splitJoin', 'a,b', ['a', 'b'], 'a,b'],
    ['empty of a text', 'empty', '', undefined, undefined],
    ['empty of a list', 'empty', [], undefined, undefined],
    ['empty keeps a value', 'empty', 'x', 'x', 'x'],
    ['json of JSON text', 'json', '{"a":1}', { a: 1 }, '{"a":1}'],
    ['json keeps the text exactly when untouched', 'json', '{ "a": 1 }', { a: 1 }, '{ "a": 1 }'],
    ['json keeps a record as it came', 'json', { a: [1] }, { a: [1] }, { a: [1] }],
    ['json keeps a list as it came', 'json', [1, 2], [1, 2], [1, 2]],
    ['json of an empty value', 'json', null, {}, null],
    ['json passes unparseable text through', 'json', 'not json', 'not json', 'not json'],
    ['a chain runs in order', ['split', 'number'], '1,2', [1, 2], [1, 2]],
    ['a record picks per method', { bind: 'split', submit: 'join' }, 'x,y', ['x', 'y'], 'x,y'],
    ['a function gets the value and the method', (v: any, { method }: any) => `${method}:${v}`, 'v', 'bind:v', 'submit:bind:v'],
  ])('%s', (_name, hook, value, bound, sent) => {
    const out = roundTrip(hook, value)
    expect(out.bound).toEqual(bound)
    expect(out.sent).toEqual(sent)
  })

  it('json sends an edited value as JSON text, or as a record when the server gave one', () => {
    expect(roundTrip('json', '{"a":1}', {}, (v) => ({ ...v, b: 2 })).sent).toBe('{"a":1,"b":2}')
    expect(roundTrip('json', null, {}, () => ({ x: 1 })).sent).toBe('{"x":1}')
    expect(roundTrip('json', { a: 1 }, {}, () => ({ a: 2 })).sent).toEqual({ a: 2 })
    expect(roundTrip('json', 'broken', {}, () => 'still text').sent).toBe('still text')
  })

  it('datetimeRange fills its field from start/end fields and writes them back on submit', () => {
    const out = roundTrip('datetimeRange', undefined, { startF: '2024-01-01', endF: '2024-01-31' })
    expect(out.bound).toEqual(['2024-01-01', '2024-01-31'])
    expect(out.form).toEqual({ startF: '2024-01-01', endF: '2024-01-31' })
    const edited = roundTrip('datetimeRange', undefined, {}, () => ['2024-02-01', '2024-02-02'])
    expect(edited.form).toEqual({ startF: '2024-02-01', endF: '2024-02-02' })
  })

  it('logs unknown names and odd entries and leaves the value', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    expect(roundTrip('nope', 3).sent).toBe(3)
    expect(error).toHaveBeenCalledWith('[hook] nope is not found')
    expect(roundTrip([5 as any], 3).sent).toBe(3)
    expect(error).toHaveBeenCalledWith('[hook] 5 format error')
  })

  it('registers a hook by name', () => {
    registerFormHook('upper', (v) => String(v).toUpperCase())
    expect(roundTrip('upper', 'ab').sent).toBe('AB')
  })

  it('a hook that leaves nothing on submit takes its field out of what is sent', () => {
    registerFormHook('spread', (v, { form, method }) => (method === 'submit' ? ((form.a = v), undefined) : v))
    const { form } = roundTrip('spread', 'x')
    expect(form).toEqual({ a: 'x' })
    expect('f' in form).toBe(false)
    // On opening the field stays, even when empty.
    const bound: Record<string, any> = { f: undefined }
    runHooks('spread', 'bind', 'f', bound, new Map())
    expect('f' in bound).toBe(true)
  })
})

describe('nested fields and configuration paths', () => {
  afterEach(() => vi.restoreAllMocks())

  it('expands keys of two and more parts, merging with what is there', () => {
    expect(expandNested({ 'a-b': 1, 'a-c-d': 2, a: { e: 3 }, x: 4 })).toEqual({ a: { b: 1, c: { d: 2 }, e: 3 }, x: 4 })
    expect(readNested({ a: { b: { c: 5 } } }, 'a-b-c')).toBe(5)
    expect(readNested({ a: 1 }, 'a-b')).toBeUndefined()
  })

  it('refuses segments that reach the prototype', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const data = expandNested({ '__proto__-polluted': 1, 'constructor-prototype-x': 2, 'a-prototype': 3, 'ok-b': 4 })
    expect(data).toEqual({ ok: { b: 4 } })
    expect(({} as any).polluted).toBeUndefined()
    expect(readNested({}, '__proto__-toString')).toBeUndefined()
  })

  it('sets values by path: merged records, replaced values, list elements by index or by field', () => {
    const config: any = { props: { a: 1 }, items: [{ prop: 'name', props: { w: 1 } }, { prop: 'age' }] }
    expect(setByPath(config, 'props', { b: 2 })).toBe(true)
    expect(setByPath(config, 'items[prop:name].props', { w: 3 })).toBe(true)
    expect(setByPath(config, 'items[1].label', 'Age')).toBe(true)
    expect(setByPath(config, 'title', 'T')).toBe(true)
    expect(config).toEqual({
      props: { a: 1, b: 2 },
      items: [{ prop: 'name', props: { w: 3 } }, { prop: 'age', label: 'Age' }],
      title: 'T',
    })
  })

  it.each(['', 'items[', 'items[x:y', 'items[prop:none].a', '__proto__.polluted', 'a.constructor.prototype', 'items[__proto__:1]'])(
    'refuses the path "%s" with a log line',
    (path) => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => undefined)
      const config: any = { items: [{ prop: 'a' }] }
      expect(setByPath(config, path, { polluted: true })).toBe(false)
      expect(error).toHaveBeenCalledWith('[dataset] format error', path)
      expect(({} as any).polluted).toBeUndefined()
    },
  )
})
