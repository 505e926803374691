// Row bounds of replies: which bounds a request gets, what shaping does to a reply, and the worker
// program that shapes large replies off the page's thread.
import { describe, expect, it } from 'vitest'
import { LIST_ROWS, PAGE_ROWS, TEXT_LIST_FACTOR, boundsOf, shapeReply } from './reply-rows'
import { WORKER_SOURCE } from './reply-parse'

const rows = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1 }))

describe('row bounds', () => {
  it.each([
    ['a page request', { page: 1, size: 20 }, undefined, { page: PAGE_ROWS, list: LIST_ROWS }],
    ['a size given as text', { page: 2, size: '50' }, undefined, { page: PAGE_ROWS, list: LIST_ROWS }],
    ['a page larger than the bound', { page: 1, size: 5000 }, undefined, { page: 5000, list: LIST_ROWS }],
    ['a page larger than any list', { page: 1, size: 10_000_000 }, undefined, { page: LIST_ROWS, list: LIST_ROWS }],
    ['a list request', { typeId: 3 }, undefined, { page: PAGE_ROWS, list: LIST_ROWS }],
    ['no body', undefined, undefined, { page: PAGE_ROWS, list: LIST_ROWS }],
    ['an odd size', { page: 1, size: -1 }, undefined, { page: PAGE_ROWS, list: LIST_ROWS }],
    ['an export with its limit', { page: 1, size: 20, isExport: true, maxExportLimit: 5000 }, undefined, { page: 5000, list: 5000 }],
    ['an export without one', { page: 1, size: 20, isExport: true }, undefined, {}],
    ['the caller’s bound', { page: 1, size: 20 }, 10000, { page: 10000, list: 10000 }],
    ['no bound at all', { page: 1, size: 20 }, false, {}],
  ] as const)('%s', (_name, body, rows, bounds) => {
    expect(boundsOf(body, rows)).toEqual(bounds)
  })

  it.each([
    ['a page within its size', { code: 1000, data: { list: rows(20), pagination: { total: 99 } } }, { page: 20 }, { dropped: undefined, rows: 20 }],
    ['a page beyond its size', { code: 1000, data: { list: rows(100000), pagination: { total: 5 } } }, { page: 20 }, { dropped: 99980, rows: 20 }],
    ['a list within its bound', { code: 1000, data: rows(5) }, { page: 2, list: 5 }, { dropped: undefined, rows: 5 }],
    ['a failure', { code: 1001, message: 'x', data: { list: rows(50) } }, { page: 2 }, { dropped: undefined, rows: 50 }],
    ['a reply that is no envelope', { list: rows(50) }, { page: 2 }, { dropped: undefined, rows: 50 }],
  ])('%s', (_name, body, bounds, expected) => {
    const shaped = shapeReply(body, bounds)
    const data: any = (shaped.body as any).data ?? shaped.body
    expect({ dropped: shaped.dropped, rows: (Array.isArray(data) ? data : data.list).length }).toEqual(expected)
  })

  it('bounds sit far above real pages and lists: 40 rows of a page of 20 and 50,000 of a list pass, 100,000 page rows are cut', () => {
    const bounds = boundsOf({ page: 1, size: 20 })
    expect(shapeReply({ code: 1000, data: { list: rows(40) } }, bounds).dropped).toBeUndefined()
    expect(shapeReply({ code: 1000, data: rows(50_000) }, boundsOf({})).refused).toBeUndefined()
    expect(shapeReply({ code: 1000, data: { list: rows(100_000) } }, bounds).dropped).toBe(100_000 - PAGE_ROWS)
    expect(LIST_ROWS).toBeGreaterThanOrEqual(4 * 50_000)
  })

  it('a list held beside a page or in an object (menus and permissions) is bounded like a list', () => {
    const perm = { code: 1000, data: { menus: rows(6), perms: ['p:1'] } }
    expect(shapeReply(perm, { list: 6 })).toEqual({ body: perm })
    expect(shapeReply(perm, { list: 5 })).toEqual({ body: undefined, refused: 6 })
    const page = { code: 1000, data: { list: rows(8), extra: rows(9) } }
    expect(shapeReply(page, { page: 8, list: 8 })).toEqual({ body: undefined, refused: 9 })
    // Permissions are texts: ten times as many pass (6 MB of them at start-up), more are refused.
    const texts = (n: number) => ({ code: 1000, data: { menus: [], perms: Array.from({ length: n }, (_, i) => `p:${i}`) } })
    expect(shapeReply(texts(5 * TEXT_LIST_FACTOR), { list: 5 }).refused).toBeUndefined()
    expect(shapeReply(texts(5 * TEXT_LIST_FACTOR + 1), { list: 5 }).refused).toBe(5 * TEXT_LIST_FACTOR + 1)
  })

  it('a page keeps its other fields; a list beyond its bound is refused whole', () => {
    const page = { code: 1000, message: 'ok', data: { list: rows(30), pagination: { page: 1, size: 20, total: 30 }, sum: 3 } }
    expect(shapeReply(page, { page: 20 }).body).toEqual({ ...page, data: { ...page.data, list: rows(20) } })
    expect(page.data.list).toHaveLength(30)
    expect(shapeReply({ code: 1000, data: rows(6) }, { list: 5 })).toEqual({ body: undefined, refused: 6 })
  })

  it('the worker program stands alone and answers each reply by its id', () => {
    const posted: any[] = []
    const scope: any = { postMessage: (m: unknown) => posted.push(m) }
    new Function('self', WORKER_SOURCE)(scope)
    const send = (id: number, text: string, bounds: object) => scope.onmessage({ data: { id, bytes: new TextEncoder().encode(text).buffer, bounds } })
    send(1, JSON.stringify({ code: 1000, data: { list: rows(50) } }), { page: 3 })
    send(2, '<html>', {})
    send(3, JSON.stringify({ code: 1000, data: rows(9) }), { list: 8 })
    expect(posted).toEqual([
      { id: 1, shaped: { body: { code: 1000, data: { list: rows(3) } }, dropped: 47 } },
      { id: 2, notJson: true },
      { id: 3, shaped: { body: undefined, refused: 9 } },
    ])
  })
})
