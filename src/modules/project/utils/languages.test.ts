import { describe, expect, it } from 'vitest'
import { chosenFromSelection, codeList, labelOf, languageLabels, offeredCodes, referenceFirst, restoreChosen } from './languages'

describe('languages offered to the operator', () => {
  it.each([
    ['the user name carries languages: exactly those', ['enUS', 'jaJP'], ['zhCN', 'koKR', 'deDE'], ['zhCN', 'enUS', 'jaJP']],
    ['no languages in the user name: the project languages', undefined, ['enUS', 'koKR'], ['zhCN', 'enUS', 'koKR']],
    ['the project languages as JSON text', undefined, '["zhTW","zhCN"]', ['zhCN', 'zhTW']],
    ['unknown codes and repeats dropped', ['enUS', 'xxXX', 'enUS'], [], ['zhCN', 'enUS']],
    ['nothing supported: simplified Chinese only', undefined, null, ['zhCN']],
  ])('%s', (_, user, supported, offered) => {
    expect(offeredCodes(user, supported)).toEqual(offered)
  })
})

describe('restoring the chosen languages', () => {
  const entries = (...codes: string[]) => JSON.stringify(codes.map((value) => ({ value, label: value })))

  it.each([
    ['keeps only what the project supports', entries('zhCN', 'enUS', 'koKR'), ['enUS'], ['zhCN', 'enUS'], ['zhCN', 'enUS']],
    ['keeps the stored order', entries('jaJP', 'enUS'), ['enUS', 'jaJP'], ['zhCN', 'enUS', 'jaJP'], ['zhCN', 'jaJP', 'enUS']],
    ['never a language the operator is not offered', entries('enUS', 'jaJP'), ['enUS', 'jaJP'], ['zhCN', 'jaJP'], ['zhCN', 'jaJP']],
    ['never a second simplified Chinese or a repeat', entries('zhCN', 'enUS', 'zhCN', 'enUS'), ['zhCN', 'enUS'], ['zhCN', 'enUS'], ['zhCN', 'enUS']],
    ['a value that is no JSON adds nothing', '{not json', ['enUS'], ['zhCN', 'enUS'], ['zhCN']],
    ['a JSON value that is no list adds nothing', '{"value":"enUS"}', ['enUS'], ['zhCN', 'enUS'], ['zhCN']],
    ['nothing stored', undefined, ['enUS'], ['zhCN', 'enUS'], ['zhCN']],
  ])('%s', (_, stored, supported, offered, chosen) => {
    expect(restoreChosen(stored, supported, offered)).toEqual(chosen)
  })

  it('reads the list as the storage helper gives it back (already parsed)', () => {
    expect(restoreChosen([{ value: 'zhCN' }, { value: 'enUS' }], ['enUS'], ['zhCN', 'enUS'])).toEqual(['zhCN', 'enUS'])
  })
})

describe('changing the selection', () => {
  it('puts simplified Chinese first and keeps the order of choice', () => {
    expect(chosenFromSelection(['jaJP', 'zhCN', 'enUS', 'jaJP'])).toEqual(['zhCN', 'jaJP', 'enUS'])
    expect(chosenFromSelection([])).toEqual(['zhCN'])
  })
})

describe('labels and codes', () => {
  it('labels a code from the dictionary, a missing one as itself, simplified Chinese fixed', () => {
    const labels = languageLabels([{ value: 'enUS', label: '英语' }, { value: 'jaJP', name: '日语' }, null, { value: 3 }])
    expect(labelOf('enUS', labels)).toBe('英语')
    expect(labelOf('jaJP', labels)).toBe('日语')
    expect(labelOf('koKR', labels)).toBe('koKR')
    expect(labelOf('zhCN', labels)).toBe('中文简体')
  })

  it('reads code lists from lists or JSON text and moves simplified Chinese first', () => {
    expect(codeList('["a",1,"b"]')).toEqual(['a', 'b'])
    expect(codeList('nope')).toEqual([])
    expect(referenceFirst(['enUS', 'zhCN', 'jaJP'])).toEqual(['zhCN', 'enUS', 'jaJP'])
    expect(referenceFirst(['enUS'])).toEqual(['enUS'])
  })
})
