// The dictionary lookup of table columns, `cl-dict` and the dictionary store: what a value's
// pieces find among options and their children.
import { describe, expect, it } from 'vitest'
import { dictLookup, findOption, type DictOption, type LookupOptions } from './dict'

const TREE: DictOption[] = [
  { label: '华东', value: 1, children: [{ label: '上海', value: 11 }, { label: '重名', value: 2 }] },
  { label: '重名', value: 2, type: 'danger' },
  { label: '文字', value: '3' },
  { label: '无色', value: 4, color: '#000' },
  { label: '非数', value: Number.NaN },
]
const SHANGHAI = { label: '上海', value: 11 }
const itself = (v: unknown) => ({ label: v, value: v })

describe('dictLookup', () => {
  it.each<[string, unknown, LookupOptions, DictOption[]]>([
    ['a child with its ancestors', 11, { allLevels: true }, [{ ...SHANGHAI, label: '华东 / 上海' }]],
    ['a child alone', 11, {}, [SHANGHAI]],
    ['a parent keeps its children', 1, {}, [TREE[0]]],
    ['the first option of a value, depth first: a child before a later sibling', 2, { allLevels: true }, [{ label: '华东 / 重名', value: 2 }]],
    ['text pieces do not match number values: they stand for themselves', '1,11', {}, [itself('1'), itself('11')]],
    ['a text piece matches a text value', '3', {}, [TREE[2]]],
    ['a list, empty pieces dropped', [1, null, '', undefined, '3'], {}, [TREE[0], TREE[2]]],
    ['another separator', '3;x', { separator: ';' }, [TREE[2], itself('x')]],
    ['an empty separator keeps the text whole', '3,3', { separator: '' }, [itself('3,3')]],
    ['colours by index for top options without one; children and coloured ones keep theirs', [1, 2, 4, 11],
      { colors: ['#a', '#b', '#c', '#d'] },
      [{ ...TREE[0], color: '#a' }, { label: '重名', value: 2 }, TREE[3], SHANGHAI]],
    ['NaN finds nothing, not even an option whose value is NaN', Number.NaN, {}, [itself(Number.NaN)]],
    ['nothing at all', undefined, {}, []],
  ])('%s', (_name, value, o, want) => {
    const lookup = dictLookup(TREE, o)
    expect(lookup(value)).toEqual(want)
    // The same answer on a second call, whose map is already built.
    expect(lookup(value)).toEqual(want)
  })

  it('shares the options found unless asked for copies, and never changes the given options', () => {
    const options: DictOption[] = [{ label: 'a', value: 1 }]
    const lookup = dictLookup(options, { allLevels: true })
    expect(lookup(1)[0]).toBe(lookup(1)[0])
    const [copy] = lookup(1, true)
    copy.label = 'changed'
    expect(lookup(1)).toEqual([{ label: 'a', value: 1 }])
    expect(options).toEqual([{ label: 'a', value: 1 }])
  })

  it('skips entries that are not options and reads a missing list as none', () => {
    expect(dictLookup([null, 'x', { label: 'b', value: 2 }] as any)(2)).toEqual([{ label: 'b', value: 2 }])
    expect(dictLookup(undefined as any)(2)).toEqual([itself(2)])
  })
})

describe('findOption', () => {
  it.each<[unknown, boolean, DictOption | undefined]>([
    [11, true, { ...SHANGHAI, label: '华东 / 上海' }],
    [11, false, SHANGHAI],
    [2, false, { label: '重名', value: 2 }],
    ['11', true, undefined],
    [99, true, undefined],
  ])('%s (all levels %s)', (value, allLevels, want) => {
    expect(findOption(TREE, value, allLevels)).toEqual(want)
  })

  it('hands out a copy', () => {
    const found = findOption(TREE, 11, false)!
    found.label = 'changed'
    expect(findOption(TREE, 11, false)).toEqual(SHANGHAI)
  })
})
