import { describe, expect, it } from 'vitest'
import { buildTree, flattenTree, sortByOrder } from './tree'

const ids = (nodes: any[]): any => nodes.map((n) => (n.children.length ? { [n.id]: ids(n.children) } : n.id))

describe('tree builder', () => {
  it('hangs records by parentId with siblings ordered by orderNum, ascending by default', () => {
    const list = [
      { id: 1, parentId: null, orderNum: 2 },
      { id: 2, parentId: null, orderNum: 1 },
      { id: 3, parentId: 1, orderNum: 5 },
      { id: 4, parentId: 1, orderNum: 3 },
      { id: 5, parentId: 4 },
    ]
    expect(ids(buildTree(list))).toEqual([2, { 1: [{ 4: [5] }, 3] }])
    expect(ids(buildTree(list.map((e) => ({ ...e })), { direction: 'desc' }))).toEqual([{ 1: [3, { 4: [5] }] }, 2])
  })

  it('keeps the given order among equal or missing numbers, in either direction', () => {
    const list = [{ id: 'a' }, { id: 'b', orderNum: '0' }, { id: 'c', orderNum: 'x' }, { id: 'd', orderNum: 0 }]
    expect(sortByOrder(list).map((e) => e.id)).toEqual(['a', 'b', 'c', 'd'])
    expect(sortByOrder(list, { direction: 'desc' }).map((e) => e.id)).toEqual(['a', 'b', 'c', 'd'])
  })

  it('makes roots of orphans, self-parents and parent cycles, and loses no record', () => {
    const list = [
      { id: 1, parentId: 99 },
      { id: 2, parentId: 2 },
      { id: 3, parentId: 4, orderNum: 1 },
      { id: 4, parentId: 3, orderNum: 2 },
      null as any,
      { id: 5, parentId: 3 },
    ]
    const tree = buildTree(list)
    expect(ids(tree)).toEqual([1, 2, { 3: [5, 4] }])
    expect(flattenTree(tree)).toHaveLength(5)
  })

  it('builds and walks a chain deeper than the call stack, and a cycle closing it', () => {
    const depth = 100000
    const chain = Array.from({ length: depth }, (_, i) => ({ id: i + 1, parentId: i }))
    const tree = buildTree(chain)
    expect(tree).toHaveLength(1)
    const flat = flattenTree(tree)
    expect(flat.map((n) => n.id)).toEqual(chain.map((n) => n.id))
    chain[0].parentId = depth
    expect(flattenTree(buildTree(chain))).toHaveLength(depth)
  })

  it('uses the records themselves as nodes, so callers may keep references', () => {
    const parent = { id: 1, name: 'p' }
    const child = { id: 2, parentId: 1 }
    const [root] = buildTree<any>([child, parent])
    expect(root).toBe(parent)
    expect(root.children[0]).toBe(child)
    expect((child as any).children).toEqual([])
  })
})
