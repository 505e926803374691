import { describe, expect, it, vi } from 'vitest'
import { ARTICLE_NAME, ROW_KEY, articleForm, articlePayload, deleteSplit, keyedReply, publishText, scopedParams, splitSelection } from './info'

const project = (id: number, extra = {}) => ({ id, name: `p${id}`, ...extra })
const article = (id: number, parentId: number) => ({ id, parentId, name: `a${id}` })

describe('rows of the project tree', () => {
  it('gives a project and an article with the same id different keys, nested or not', () => {
    const nested = keyedReply({ list: [{ ...project(1), children: [article(1, 1), article(2, 1)] }, project(2)] }) as any
    const flat = keyedReply([project(5), article(5, 1), { id: 6, parentId: '' }]) as any[]
    const keys = [nested.list[0], ...nested.list[0].children, nested.list[1], ...flat].map((r) => r[ROW_KEY])
    expect(keys).toEqual(['project-1', 'article-1', 'article-2', 'project-2', 'project-5', 'article-5', 'project-6'])
  })

  it('splits a selection into article ids and project ids, each once', () => {
    expect(splitSelection([project(1), article(1, 1), article(2, 1), project(1), { parentId: 3 }])).toEqual({ articles: [1, 2], projects: [1] })
  })
})

describe('deleting projects and articles', () => {
  const selection = [project(1), article(1, 1), article(2, 1)]

  it.each([
    ['articles first, then projects', selection, undefined, undefined, [['articles', [1, 2]], ['projects', [1]]], { deletedAny: true }],
    ['projects only', [project(3)], undefined, undefined, [['projects', [3]]], { deletedAny: true }],
    ['articles only', [article(4, 3)], undefined, undefined, [['articles', [4]]], { deletedAny: true }],
    ['a failed article deletion stops before the projects', selection, 'no', undefined, [['articles', [1, 2]]], { deletedAny: false, error: 'no' }],
    ['a failed project deletion after the articles went', selection, undefined, 'no', [['articles', [1, 2]], ['projects', [1]]], { deletedAny: true, error: 'no' }],
  ])('%s', async (_, rows, articleError, projectError, calls, outcome) => {
    const seen: [string, unknown][] = []
    const op = (kind: string, error?: string) =>
      vi.fn(async (ids: unknown) => {
        seen.push([kind, ids])
        if (error) throw error
      })
    const result = await deleteSplit(rows, { articles: op('articles', articleError), projects: op('projects', projectError) })
    expect(seen).toEqual(calls)
    expect(result).toEqual(outcome)
  })
})

describe('the project list of an operator', () => {
  it.each([
    ['a plain user: the filter as it is', {}, { page: 1, type: 'app' }, { page: 1, type: 'app' }],
    ['a project in the name: always that project', { projectIdentifier: 'site' }, { page: 2 }, { page: 2, identifier: 'site' }],
    ['a type in the name: always that type, whatever the filter', { type: 'web' }, { page: 1, type: 'app' }, { page: 1, type: 'web' }],
    ['both', { projectIdentifier: 'site', type: 'web' }, { identifier: 'other' }, { identifier: 'site', type: 'web' }],
  ])('%s', (_, user, params, sent) => {
    expect(scopedParams(params, user)).toEqual(sent)
  })
})

describe('a publish reply', () => {
  it.each([
    ['site 发布完成', 'site 发布完成'],
    [{ message: '<b>x</b>', dangerouslyUseHTMLString: true }, '{"message":"<b>x</b>","dangerouslyUseHTMLString":true}'],
    [null, '发布成功'],
    ['', '发布成功'],
    [42, '42'],
  ])('%j is shown as the text %j', (reply, text) => {
    expect(publishText(reply)).toBe(text)
  })
})

describe('the article form', () => {
  it.each([
    ['about_Us_2', true],
    ['a b', false],
    ['a-b', false],
    ['文章', false],
    ['', false],
  ])('name %j is accepted: %s', (name, ok) => {
    expect(ARTICLE_NAME.test(name)).toBe(ok)
  })

  it('edits an article with its first language and saves a list of that one', () => {
    const stored = { id: 9, parentId: 2, name: 'privacy', description: 'd', supportedLanguages: ['enUS', 'zhCN'], content: '<p>x</p>' }
    const form = articleForm(stored)
    expect(form).toEqual({ name: 'privacy', description: 'd', language: 'enUS', content: '<p>x</p>' })
    expect(articlePayload(form, { article: stored })).toEqual({ name: 'privacy', description: 'd', supportedLanguages: ['enUS'], content: '<p>x</p>', id: 9, parentId: 2 })
  })

  it('places a new article under its project', () => {
    const form = { ...articleForm(), name: 'n', description: 'd', language: 'jaJP', content: '<p>y</p>' }
    expect(articlePayload(form, { project: { id: 3 } })).toEqual({ name: 'n', description: 'd', supportedLanguages: ['jaJP'], content: '<p>y</p>', parentId: 3 })
  })
})
