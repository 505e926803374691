import { describe, expect, it } from 'vitest'
import { paramsReplace } from './params'
import { createConfig } from './settings'

describe('request parameter names', () => {
  const library = createConfig().dict
  const console = createConfig({ dict: { sort: { prop: 'order', order: 'sort' } } }).dict

  it.each([
    ['library names leave everything', library, { page: 1, order: 'desc', prop: 'name' }, { page: 1, order: 'desc', prop: 'name' }],
    ['console names swap without overwriting', console, { order: 'desc', prop: 'createTime' }, { sort: 'desc', order: 'createTime' }],
    ['an empty direction stays as it is', console, { order: undefined, prop: undefined, size: 10 }, { order: undefined, prop: undefined, size: 10 }],
    ['a page’s own "_" parameter loses its mark', library, { _type: 2, keyWord: 'k' }, { type: 2, keyWord: 'k' }],
    [
      'custom pagination names',
      createConfig({ dict: { pagination: { page: 'current', size: 'limit' } } }).dict,
      { page: 2, size: 50 },
      { current: 2, limit: 50 },
    ],
  ])('%s', (_name, dict, params, expected) => {
    expect(paramsReplace(params, dict)).toEqual(expected)
  })

  it('does not change the given record', () => {
    const params = { order: 'asc', prop: 'x' }
    paramsReplace(params, console)
    expect(params).toEqual({ order: 'asc', prop: 'x' })
  })
})
