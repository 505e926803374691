import { describe, expect, it } from 'vitest'
import { service } from '/@/service'
import { fromPaths, permTree, servicePermissions, toPaths } from './perms'

describe('cl-menu-perms', () => {
  it('gathers every permission map of the tree, not walking into a node that has one', () => {
    const tree = {
      base: {
        sys: {
          user: { permission: { add: 'base:sys:user:add', page: 'base:sys:user:page' }, inner: { permission: { x: 'never:seen' } } },
          role: { permission: { add: 'base:sys:role:add' } },
        },
        _hidden: { permission: { x: 'hidden:x' } },
      },
      task: { info: { permission: { start: 'task:info:start', empty: '' } } },
    }
    expect(servicePermissions(tree)).toEqual(['base:sys:user:add', 'base:sys:user:page', 'base:sys:role:add', 'task:info:start'])
  })

  it('finds the permissions of the console\'s own service tree', () => {
    const perms = servicePermissions(service)
    expect(perms).toEqual(expect.arrayContaining(['base:sys:menu:add', 'base:sys:menu:export', 'recycle:data:restore']))
    expect(new Set(perms.map((p) => p.split(':')[0]))).toContain('user')
  })

  it('splits the strings at ":" into a tree, shared prefixes sharing nodes in first-seen order', () => {
    expect(permTree(['b:x:add', 'a:y', 'b:x:del', 'b:z'])).toEqual([
      { label: 'b', value: 'b', children: [
        { label: 'x', value: 'x', children: [{ label: 'add', value: 'add' }, { label: 'del', value: 'del' }] },
        { label: 'z', value: 'z' },
      ] },
      { label: 'a', value: 'a', children: [{ label: 'y', value: 'y' }] },
    ])
  })

  it.each([
    ['base:sys:menu:add,base:sys:menu:info', [['base', 'sys', 'menu', 'add'], ['base', 'sys', 'menu', 'info']]],
    ['', []],
    [null, []],
    ['a:b, ,c:d', [['a', 'b'], ['c', 'd']]],
  ])('value %j is the paths %j and back', (value, paths) => {
    expect(toPaths(value)).toEqual(paths)
    expect(fromPaths(paths)).toBe(typeof value === 'string' ? value.replace(/, ,/g, ',') : '')
  })
})
