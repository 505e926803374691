// The one-walk dictionary lookup of table columns finds what the plain search finds.
import { describe, expect, it } from 'vitest'
import { dictLookup, lookupOptions, type DictOption, type LookupOptions } from './dict'

const TREE: DictOption[] = [
  { label: '华东', value: 1, children: [{ label: '上海', value: 11 }, { label: '重名', value: 2 }] },
  { label: '重名', value: 2, type: 'danger' },
  { label: '文字', value: '3' },
  { label: '无色', value: 4, color: '#000' },
]

describe('dictLookup', () => {
  it.each<[string, unknown, LookupOptions]>([
    ['a child with its ancestors', 11, { allLevels: true }],
    ['a child alone', 11, { allLevels: false }],
    ['the first option of a value, as the search visits them', 2, { allLevels: true }],
    ['text pieces against number values show themselves', '1,11', {}],
    ['a list, empty pieces dropped', [1, null, '', '3'], {}],
    ['an empty separator keeps the text whole', '1,11', { separator: '' }],
    ['colours by index for top options without one', [1, 2, 4, 11], { colors: ['#a', '#b', '#c', '#d'] }],
    ['no option for NaN', Number.NaN, {}],
  ])('%s', (_name, value, o) => {
    const lookup = dictLookup(TREE, o)
    expect(lookup(value)).toEqual(lookupOptions(value, TREE, o))
    // A second value through the same lookup, and copies that are the caller's own.
    expect(lookup(value)).toEqual(lookupOptions(value, TREE, o))
    const [copy] = lookup(value, true)
    if (copy) copy.label = 'changed'
    expect(lookup(value)).toEqual(lookupOptions(value, TREE, o))
  })
})
