import { describe, expect, it } from 'vitest'
import { moduleViewTable } from '../../router/views'
import { fileTree, isAddress, toFilePath, toViewPath, viewFileSegments } from './files'

describe('cl-menu-file entries', () => {
  it('offers the views and pages of the modules, never the base module\'s own pages', () => {
    const paths = viewFileSegments(Object.keys(moduleViewTable())).map((s) => s.join('/'))
    expect(paths).toEqual(expect.arrayContaining(['recycle/views/data.vue', 'base/views/menu/index.vue', 'user/views/list.vue']))
    expect(paths.filter((p) => p.includes('base/pages'))).toEqual([])
  })

  it('builds a tree of segments and turns a chosen path into a view path and back', () => {
    const tree = fileTree(viewFileSegments(['/src/modules/a/views/x.vue', '/src/modules/a/views/y/index.vue', '/src/modules/base/pages/main/index.vue', '/elsewhere/z.vue']))
    expect(tree).toEqual([
      { label: 'a', value: 'a', children: [{ label: 'views', value: 'views', children: [
        { label: 'x.vue', value: 'x.vue' },
        { label: 'y', value: 'y', children: [{ label: 'index.vue', value: 'index.vue' }] },
      ] }] },
    ])
    expect(toViewPath(['a', 'views', 'y', 'index.vue'])).toBe('modules/a/views/y/index.vue')
    expect(toViewPath([])).toBe('')
    expect(toFilePath('modules/a/views/y/index.vue')).toEqual(['a', 'views', 'y', 'index.vue'])
    expect(toFilePath('src/modules/a/modules/b.vue')).toEqual(['src', 'a', 'b.vue'])
  })

  it.each([
    ['https://docs.example/page', true],
    ['HTTP://a.example', true],
    ['modules/a/views/httpish.vue', false],
    ['javascript:alert(1)//http://x', false],
    ['', false],
    [null, false],
  ])('%j is typed as free text: %s', (value, free) => {
    expect(isAddress(value)).toBe(free)
  })
})
