import { describe, expect, it } from 'vitest'
import { sourceViewFiles } from '../../router/views'
import { fileTree, isAddress, toFilePath, toViewPath, viewFileChoices, viewFileSegments } from './files'

describe('cl-menu-file entries', () => {
  const offered = () => viewFileSegments(viewFileChoices(Object.keys(sourceViewFiles()))).map((s) => s.join('/'))

  it('offers the views and pages of the modules, never the base module\'s own pages', () => {
    const paths = offered()
    expect(paths).toEqual(expect.arrayContaining(['recycle/views/data.vue', 'base/views/menu/index.vue', 'user/views/list.vue']))
    expect(paths.filter((p) => p.includes('base/pages'))).toEqual([])
    expect(new Set(paths).size).toBe(paths.length)
  })

  it('offers a view under the path servers store, not under the folder that holds it here', () => {
    const paths = offered()
    for (const stored of ['base/views/log.vue', 'base/views/param.vue', 'project/views/jsonDetail.vue', 'project/views/text.vue', 'message/pages/list.vue', 'monitor/views/report.vue']) {
      expect(paths).toContain(stored)
    }
    expect(paths.filter((p) => /json-detail|views\/log\/|param\/index|pages\/list\/index/.test(p))).toEqual([])
    // A view that servers know by no stored path is offered where it lies.
    expect(paths).toContain('demo/views/plugin-demos.vue')
    // A menu saved with today's folder path shows as the stored path it stands for.
    expect(toFilePath('modules/project/views/json-detail/index.vue')).toEqual(['project', 'views', 'jsonDetail.vue'])
    expect(toViewPath(toFilePath('modules/base/views/log.vue'))).toBe('modules/base/views/log.vue')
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
