import { describe, expect, it } from 'vitest'
import { passwordError, roleNames, userPayload } from './user'

describe('user form', () => {
  it.each([
    ['a toolbar addition takes the selected department', { name: 'a' }, { name: 'a', departmentId: 7 }],
    ['a member added from a department keeps that one', { name: 'a', departmentId: 3 }, { name: 'a', departmentId: 3 }],
    ['an edited user keeps the server\'s department and an empty password is left out', { id: 1, departmentId: 2, password: '' }, { id: 1, departmentId: 2 }],
    ['a typed password is sent', { id: 1, departmentId: 2, password: 'secret1' }, { id: 1, departmentId: 2, password: 'secret1' }],
  ])('%s', (_what, data, sent) => {
    expect(userPayload(data, 7)).toEqual(sent)
  })

  it.each([
    ['', true, '密码长度在 6 到 16 个字符'],
    ['', false, undefined],
    ['12345', false, '密码长度在 6 到 16 个字符'],
    ['123456', true, undefined],
    ['1234567890123456', false, undefined],
    ['12345678901234567', true, '密码长度在 6 到 16 个字符'],
  ])('password %j (adding: %s) → %s', (value, adding, error) => {
    expect(passwordError(value, adding)).toBe(error)
  })

  it('splits the role names into tags', () => {
    expect(roleNames('开发,运营')).toEqual(['开发', '运营'])
    expect(roleNames('')).toEqual([])
    expect(roleNames(null)).toEqual([])
  })
})
