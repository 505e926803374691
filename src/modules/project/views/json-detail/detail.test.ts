import { describe, expect, it } from 'vitest'
import { itemCount, itemText, lineCodes, normalizeDocument, setItemText } from './detail'

describe('a JSON document on its detail page', () => {
  it('shows simplified Chinese first and as many cards as its Chinese list has items', () => {
    const doc = normalizeDocument({ id: 1, supportedLanguages: ['enUS', 'zhCN', 'jaJP'], zhCN: [{ ctn: 'a' }, { ctn: 'b' }, { ctn: 'c' }], enUS: [{ ctn: 'A' }] })!
    expect(lineCodes(doc)).toEqual(['zhCN', 'enUS', 'jaJP'])
    expect(doc.supportedLanguages).toEqual(['zhCN', 'enUS', 'jaJP'])
    expect(itemCount(doc)).toBe(3)
  })

  it.each([
    ['a short list', { enUS: [{ ctn: 'A' }] }, 'enUS', 2],
    ['a missing list', {}, 'jaJP', 0],
    ['an item that is no object', { enUS: ['x', null] }, 'enUS', 1],
    ['a list that is no list', { enUS: 'oops' }, 'enUS', 0],
  ])('%s shows an empty field', (_, lists, code, i) => {
    expect(itemText({ zhCN: [{ ctn: 'a' }, { ctn: 'b' }, { ctn: 'c' }], ...lists }, code, i)).toBe('')
  })

  it('changes only the typed item and keeps every other member and list as it came', () => {
    const doc: Record<string, any> = { zhCN: [{ ctn: '开始', key: 'start' }, { ctn: '结束', key: 'end', sort: 2 }], enUS: [{ ctn: 'Start', key: 'start' }] }
    const before = JSON.parse(JSON.stringify(doc))
    setItemText(doc, 'zhCN', 1, '完')
    setItemText(doc, 'jaJP', 1, '終')
    expect(doc.zhCN).toEqual([before.zhCN[0], { ctn: '完', key: 'end', sort: 2 }])
    expect(doc.enUS).toEqual(before.enUS)
    expect(doc.jaJP).toEqual([{ ctn: '' }, { ctn: '終' }])
  })

  // What the operator did not touch goes back as it came: no languages stay null or absent.
  it.each([
    ['null', { supportedLanguages: null }, null],
    ['absent', {}, undefined],
  ])('keeps languages that are %s as they are', (_, fields, kept) => {
    const doc = normalizeDocument({ id: 3, zhCN: [{ ctn: 'a' }], ...fields })!
    expect(doc.supportedLanguages).toBe(kept)
    expect('supportedLanguages' in doc).toBe('supportedLanguages' in fields)
    expect(JSON.parse(JSON.stringify(doc))).toEqual({ id: 3, zhCN: [{ ctn: 'a' }], ...fields })
    expect(lineCodes(doc)).toEqual([])
  })

  it('takes only a record as a document', () => {
    expect(normalizeDocument(null)).toBeUndefined()
    expect(normalizeDocument([1])).toBeUndefined()
    expect(normalizeDocument({ supportedLanguages: '["enUS","zhCN"]' })?.supportedLanguages).toEqual(['zhCN', 'enUS'])
  })
})
