import { describe, expect, it } from 'vitest'
import { applyTranslations, batchSave, changedRows, jsonShapeError, translationRequest, translationTarget, type TextRow } from './text'

const zh = { value: 'zhCN', label: '中文简体', disabled: true }
const en = { value: 'enUS', label: '英语' }
const ja = { value: 'jaJP', label: '日语' }

describe('the translation target', () => {
  it.each([
    ['simplified Chinese only', [zh], { error: '请选择翻译语言' }],
    ['two targets: both labels named', [zh, en, ja], { error: '只能选择一个翻译语言，当前需要翻译的语言是:英语 、日语' }],
    ['one target', [zh, en], { target: en }],
  ])('%s', (_, chosen, outcome) => {
    expect(translationTarget(chosen)).toEqual(outcome)
  })
})

describe('machine translation', () => {
  const page = (): TextRow[] => [
    { id: 1, name: 'a', zhCN: '一', enUS: null, status: 100 },
    { id: 2, name: 'b', zhCN: '二', enUS: 'two', status: 100 },
    { id: 3, name: 'c', zhCN: '', enUS: '', status: 100 },
    { id: 4, name: 'd', zhCN: '四', enUS: '   ', status: 100 },
    { id: 5, name: 'e', zhCN: '五', status: 100 },
  ]

  it('sends only rows whose target text is null or empty, in table order, Chinese as it is', () => {
    const { rows, data } = translationRequest(page(), 'enUS')
    expect(rows.map((r) => r.id)).toEqual([1, 3])
    expect(data).toEqual([
      { id: 1, name: 'a', zhCN: '一', enUS: null },
      { id: 3, name: 'c', zhCN: '', enUS: '' },
    ])
  })

  it('writes the n-th reply into the n-th sent row, marked and unverified, and leaves the rest', () => {
    const rows = page()
    const request = translationRequest(rows, 'enUS')
    const outcome = applyTranslations(request.rows, [{ enUS: 'one' }, { enUS: 'three' }], 'enUS')
    expect(outcome).toEqual({ written: 2, missing: 0, malformed: false })
    expect(rows.map((r) => [r.enUS, r.flag ?? false, r.status])).toEqual([
      ['one', true, 10],
      ['two', false, 100],
      ['three', true, 10],
      ['   ', false, 100],
      [undefined, false, 100],
    ])
  })

  it.each([
    ['a short reply', [{ enUS: 'one' }], { written: 1, missing: 1, malformed: false }, ['one', '']],
    ['a reply that is not a list', { result: 'busy' }, { written: 0, missing: 2, malformed: true }, [null, '']],
    ['elements without text', [{ enUS: null }, { jaJP: 'x' }], { written: 0, missing: 2, malformed: false }, [null, '']],
    ['an element naming another row', [{ id: 3, enUS: 'wrong' }, { id: 3, enUS: 'three' }], { written: 1, missing: 1, malformed: false }, [null, 'three']],
  ])('%s writes nothing into rows that got no text', (_, reply, outcome, texts) => {
    const rows = page()
    const request = translationRequest(rows, 'enUS')
    expect(applyTranslations(request.rows, reply, 'enUS')).toEqual(outcome)
    expect([rows[0].enUS, rows[2].enUS]).toEqual(texts)
    for (const r of [rows[0], rows[2]]) expect(r.flag === true).toBe(r.status === 10)
  })

  it('writes and marks a translation that comes back empty like any other', () => {
    const rows = page()
    const request = translationRequest(rows, 'enUS')
    expect(applyTranslations(request.rows, [{ enUS: '' }, { enUS: 'three' }], 'enUS')).toEqual({ written: 2, missing: 0, malformed: false })
    expect([rows[0].enUS, rows[0].flag, rows[0].status]).toEqual(['', true, 10])
    expect([rows[2].enUS, rows[2].flag, rows[2].status]).toEqual(['three', true, 10])
  })

  it('keeps what the operator typed while the translation ran', () => {
    const rows = page()
    const request = translationRequest(rows, 'enUS')
    rows[0].enUS = 'typed'
    applyTranslations(request.rows, [{ enUS: 'one' }, { enUS: 'three' }], 'enUS')
    expect(rows[0].enUS).toBe('typed')
    expect(rows[2].enUS).toBe('three')
  })
})

describe('the JSON shape check', () => {
  it.each([
    ['{name}', '「k」的 zhCN 字段 JSON 格式不合法'],
    ['{"a":1}', undefined],
    ['  [1, 2]  ', undefined],
    ['{a} and more', undefined],
    ['[1, 2', undefined],
    ['[1, 2,]', '「k」的 zhCN 字段 JSON 格式不合法'],
    ['plain text', undefined],
    ['', undefined],
  ])('%j → %j', (text, message) => {
    expect(jsonShapeError({ id: 7, name: 'k', zhCN: text })).toBe(message)
  })

  it('names the first failing language in the fixed order, and the id when the name is empty', () => {
    expect(jsonShapeError({ id: 7, name: '', jaJP: '[x', enUS: '{x}', zhTW: '[x]' })).toBe('「7」的 enUS 字段 JSON 格式不合法')
    expect(jsonShapeError({ id: 7, name: 'k', enUS: null, jaJP: 5 as unknown as string })).toBeUndefined()
  })
})

describe('the batch save', () => {
  it('sends copies of the changed rows with the editor and clears only rows not changed meanwhile', () => {
    const rows: TextRow[] = [
      { id: 1, name: 'a', zhCN: '一', flag: true },
      { id: 2, name: 'b', zhCN: '二' },
      { id: 3, name: 'c', zhCN: '三', flag: true, editor: 'old' },
    ]
    expect(changedRows(rows).map((r) => r.id)).toEqual([1, 3])
    const batch = batchSave(rows, 'site_enUS')
    expect(batch.list).toEqual([
      { id: 1, name: 'a', zhCN: '一', flag: true, editor: 'site_enUS' },
      { id: 3, name: 'c', zhCN: '三', flag: true, editor: 'site_enUS' },
    ])
    batch.list[0].zhCN = 'copy'
    expect(rows[0].zhCN).toBe('一')
    rows[2].zhCN = '三!'
    batch.settle()
    expect(rows.map((r) => r.flag ?? false)).toEqual([false, false, true])
  })
})
