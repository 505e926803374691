import { describe, expect, it } from 'vitest'
import { byDepartment, byRole, chosenIds, idList, type MemberNode } from './member-tree'

const depts = [
  { id: 1, name: '总公司', parentId: null },
  { id: 2, name: '研发部', parentId: 1 },
]
const users = [
  { id: 1, name: '管理员', departmentId: 1, roleIds: [1] },
  { id: 2, name: '张三', departmentId: 2, roleIds: [1, 2] },
  { id: 3, name: '李四', departmentId: 1, roleIds: [2] },
  { id: 4, name: '无部门', departmentId: null, roleIds: [] },
]
const shape = (nodes: MemberNode[]): unknown => nodes.map((n) => (n.children.length ? [n.name, shape(n.children)] : n.name))

describe('member picker trees', () => {
  it('hangs users after the sub-departments of their department, never the user with id 1', () => {
    expect(shape(byDepartment(depts, users))).toEqual([['总公司', [['研发部', ['张三']], '李四']]])
  })

  it('lists the users of each role, never the user with id 1', () => {
    expect(shape(byRole([{ id: 1, name: '管理' }, { id: 2, name: '开发' }], users))).toEqual([
      ['管理', ['张三']],
      ['开发', ['张三', '李四']],
    ])
  })

  it('keeps node keys unique although a user sits in several places', () => {
    const keys: string[] = []
    const walk = (n: MemberNode[]) => n.forEach((x) => (keys.push(x.key), walk(x.children)))
    walk([...byDepartment(depts, users), ...byRole([{ id: 2, name: '开发' }], users)])
    expect(new Set(keys).size).toBe(keys.length)
  })

  it('takes the checked users once each and reads outside values as lists', () => {
    const tree = byRole([{ id: 1, name: '管理' }, { id: 2, name: '开发' }], users)
    const checked = [tree[0], ...tree[0].children, ...tree[1].children]
    expect(chosenIds(checked)).toEqual([2, 3])
    expect([idList(5), idList([5, 6]), idList(undefined), idList('')]).toEqual([[5], [5, 6], [], []])
  })
})
