import { describe, expect, it } from 'vitest'
import { endUserUpdate } from './list-form'

describe('end-user update', () => {
  it.each([
    ['a stored password handed out with the record', { id: 1, nickName: 'a', password: '$2b$hash' }],
    ['an empty password', { id: 1, nickName: 'a', password: '' }],
    ['no password', { id: 1, nickName: 'a' }],
  ])('never sends %s', (_name, form) => {
    expect(endUserUpdate(form)).toEqual({ id: 1, nickName: 'a' })
  })
})
