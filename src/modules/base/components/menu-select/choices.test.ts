import { describe, expect, it } from 'vitest'
import { parentChoices, toParentId, type MenuChoice } from './choices'

// 1 目录 > (2 目录 > 3 菜单 > 4 权限), 5 菜单 (root), 6 目录 whose parent 99 is gone
const MENUS = [
  { id: 1, parentId: null, type: 0, name: 'A', orderNum: 2 },
  { id: 2, parentId: 1, type: 0, name: 'B', orderNum: 1 },
  { id: 3, parentId: 2, type: 1, name: 'C', orderNum: 1 },
  { id: 4, parentId: 3, type: 2, name: 'D', orderNum: 1 },
  { id: 5, parentId: null, type: 1, name: 'E', orderNum: 1 },
  { id: 6, parentId: 99, type: 0, name: 'F', orderNum: 1 },
  { id: 7, parentId: null, type: 0, name: 'G', orderNum: 1 },
]

/** The choice tree as "id(children)" text, for short expectations. */
const shape = (nodes: MenuChoice[]): string => nodes.map((n) => (n.children.length ? `${n.id}(${shape(n.children)})` : `${n.id}`)).join(' ')

describe('cl-menu-select choices', () => {
  it.each([
    ['a directory goes under directories only', 0, undefined, '7 1(2)'],
    ['a menu goes under directories', 1, undefined, '7 1(2)'],
    ['a permission goes under directories and menus', 2, undefined, '5 7 1(2(3))'],
    ['an edited directory is offered with none of its descendants', 0, 1, '7'],
    ['an edited directory leaves its siblings and parent', 0, 2, '7 1'],
    ['an edited menu (id as text) is left out', 2, '3', '5 7 1(2)'],
    ['an odd type counts as a menu', 'x', undefined, '7 1(2)'],
  ])('%s', (_name, type, current, expected) => {
    expect(shape(parentChoices(MENUS, type, current))).toBe(expected)
  })

  it('survives no list and entries that are not records', () => {
    expect(parentChoices(null, 1)).toEqual([])
    expect(shape(parentChoices([null as any, 7 as any, MENUS[6]], 1))).toBe('7')
  })

  it.each([
    [undefined, null],
    [null, null],
    ['', null],
    ['12', 12],
    [3, 3],
    ['abc', null],
  ])('a chosen parent %j is sent as %j', (value, sent) => {
    expect(toParentId(value)).toBe(sent)
  })
})
