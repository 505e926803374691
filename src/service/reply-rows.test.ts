// Row bounds of replies: which bounds a request gets, what shaping does to a reply, and the worker
// program that shapes large replies off the page's thread.
import { describe, expect, it } from 'vitest'
import { LIST_ROWS, boundsOf, shapeReply } from './reply-rows'
import { WORKER_SOURCE } from './reply-parse'

const rows = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1 }))

describe('row bounds', () => {
  it.each([
    ['a page request', { page: 1, size: 20 }, undefined, { page: 20, list: LIST_ROWS }],
    ['a size given as text', { page: 2, size: '50' }, undefined, { page: 50, list: LIST_ROWS }],
    ['a list request', { typeId: 3 }, undefined, { list: LIST_ROWS }],
    ['no body', undefined, undefined, { list: LIST_ROWS }],
    ['an odd size', { page: 1, size: -1 }, undefined, { list: LIST_ROWS }],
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
