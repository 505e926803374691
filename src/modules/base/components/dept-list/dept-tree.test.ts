import { describe, expect, it } from 'vitest'
import { canDrag, canDrop, deptTree, orderPayload, parentNameOf, selectionAfterLoad, subtreeIds, type Dept } from './dept-tree'

// 1 ─┬ 2 ─┬ 3
//    │    └ 4
//    └ 5        6 (a second root)      7 (parent 99 is not in the list: a root)
const flat = (): Dept[] => [
  { id: 4, name: '后端组', parentId: 2, orderNum: 1 },
  { id: 5, name: '市场部', parentId: 1, orderNum: 1 },
  { id: 2, name: '研发部', parentId: 1, orderNum: 0 },
  { id: 3, name: '前端组', parentId: 2, orderNum: 0 },
  { id: 1, name: '总公司', parentId: null, orderNum: 0 },
  { id: 6, name: '分公司', parentId: null, orderNum: 2 },
  { id: 7, name: '孤儿', parentId: 99, orderNum: 1 },
]

describe('department tree', () => {
  it('hangs departments under their parents by orderNum, orphans as roots', () => {
    const tree = deptTree(flat())
    const shape = (nodes: Dept[]): unknown => nodes.map((n) => (n.children?.length ? [n.id, shape(n.children)] : n.id))
    expect(shape(tree)).toEqual([[1, [[2, [3, 4]], 5]], 7, 6])
    expect(deptTree(null)).toEqual([])
  })

  it.each([
    ['a leaf', 3, [3]],
    ['a middle department', 2, [2, 3, 4]],
    ['a root: its own id first, then every descendant depth first', 1, [1, 2, 3, 4, 5]],
  ])('collects the ids of %s', (_what, id, ids) => {
    const tree = deptTree(flat())
    const find = (nodes: Dept[]): Dept | undefined => nodes.map((n) => (n.id === id ? n : find(n.children ?? []))).find(Boolean)
    expect(subtreeIds(find(tree)!)).toEqual(ids)
  })

  it('keeps a selection that still exists and otherwise falls back to the first root', () => {
    const tree = deptTree(flat())
    expect(selectionAfterLoad(tree, 4)).toMatchObject({ dept: { id: 4 }, kept: true })
    // Gone with a deleted ancestor, never selected, or an empty tree.
    expect(selectionAfterLoad(tree, 42)).toMatchObject({ dept: { id: 1 }, kept: false })
    expect(selectionAfterLoad(tree, undefined)).toMatchObject({ dept: { id: 1 }, kept: false })
    expect(selectionAfterLoad([], 4)).toEqual({ dept: undefined, kept: false })
  })

  it.each([
    ['dragging a root', canDrag({ parentId: null }), false],
    ['dragging a child', canDrag({ parentId: 1 }), true],
    ['dropping onto, before or after a root', canDrop({ parentId: null }), false],
    ['dropping at a child of a root', canDrop({ parentId: 1 }), true],
  ])('%s', (_what, allowed, expected) => {
    expect(allowed).toBe(expected)
  })

  it('numbers the saved order with one counter over a pre-order walk', () => {
    expect(orderPayload(deptTree(flat()))).toEqual([
      { id: 1, parentId: null, orderNum: 0 },
      { id: 2, parentId: 1, orderNum: 1 },
      { id: 3, parentId: 2, orderNum: 2 },
      { id: 4, parentId: 2, orderNum: 3 },
      { id: 5, parentId: 1, orderNum: 4 },
      { id: 7, parentId: null, orderNum: 5 },
      { id: 6, parentId: null, orderNum: 6 },
    ])
    expect(orderPayload([{ id: 8 }, { id: 9 }, { id: 10 }])).toEqual([
      { id: 8, parentId: null, orderNum: 0 },
      { id: 9, parentId: null, orderNum: 1 },
      { id: 10, parentId: null, orderNum: 2 },
    ])
  })

  it("names the parent from the tree when the server's record does not", () => {
    const tree = deptTree(flat())
    expect(parentNameOf({ id: 3, name: '前端组', parentId: 2, parentName: '研发' }, tree)).toBe('研发')
    expect(parentNameOf({ id: 3, name: '前端组', parentId: 2 }, tree)).toBe('研发部')
    expect(parentNameOf({ id: 3, name: '前端组', parentId: 2, parentName: null }, tree)).toBe('研发部')
  })
})
