import { describe, expect, it } from 'vitest'
import { childPreset, holdsChildren, permPreset, routePath, shownFor } from './menu'

describe('menu editor rules', () => {
  it('starts a directory\'s child as a menu and a menu\'s as a permission; only those hold children', () => {
    expect(childPreset({ id: 4, type: 0 })).toEqual({ parentId: 4, parentType: 0, type: 1, keepAlive: true, isShow: true })
    expect(childPreset({ id: 5, type: 1 })).toMatchObject({ parentId: 5, type: 2 })
    expect(permPreset({ id: 5, type: 0 })).toEqual({ parentId: 5, type: 2 })
    expect([0, 1, 2, '1', undefined].map((type) => holdsChildren({ type: type as number }))).toEqual([true, true, false, true, false])
  })

  it.each([
    ['/sys/role', '/sys/role'],
    ['sys/role', '/sys/role'],
    ['https://a.example/x', '/https://a.example/x'],
    [null, '/'],
  ])('the route %j opens %j inside the console', (route, path) => {
    expect(routePath(route)).toBe(path)
  })

  it('shows each form field for its types', () => {
    const fields = Object.keys(shownFor) as (keyof typeof shownFor)[]
    const table = [0, 1, 2].map((type) => fields.filter((f) => shownFor[f](type)))
    expect(table).toEqual([['isShow', 'icon'], ['router', 'keepAlive', 'viewPath', 'isShow', 'icon'], ['perms']])
  })
})
