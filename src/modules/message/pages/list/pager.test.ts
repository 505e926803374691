import { afterEach, describe, expect, it, vi } from 'vitest'
import { advance, begin, initialState, nothing, refresh, settle, type NoticeQuery, type PageOutcome, type PagerState } from './pager'
import { fetchNotices, NOTICE_PATH, noticeUrl } from './request'

const msgs = (from: number, n: number) => Array.from({ length: n }, (_, k) => ({ title: `t${from + k}` }))
const page = (list: unknown[], total?: unknown): PageOutcome => ({ ok: true, list, total })

/** Runs scroll-to-end steps against a server holding `total` messages (or answering `answer`),
 * and returns the pages asked for and the final state. */
function scrollToEnd(answer: (q: NoticeQuery) => PageOutcome, limit = 20) {
  const state = initialState()
  const asked: number[] = []
  let q: NoticeQuery | undefined = begin(state)
  for (let i = 0; q && i < limit; i++) {
    asked.push(q.page)
    settle(state, q, answer(q))
    q = advance(state) ? begin(state) : undefined
  }
  return { state, asked }
}

/** A server holding `total` messages that reports `reported` as the total (unless left out). */
const server = (total: number, ...reported: unknown[]) => (q: NoticeQuery) =>
  page(msgs((q.page - 1) * q.size, Math.max(0, Math.min(q.size, total - (q.page - 1) * q.size))), reported.length ? reported[0] : total)

describe('notification paging', () => {
  it.each([
    ['25 messages: pages 1, 2, 3 then the end', server(25), [1, 2, 3], 25],
    ['exactly one full page', server(10), [1], 10],
    ['no message at all', server(0), [1], 0],
    // A total larger than what the server has: the empty page ends it, instead of asking forever.
    ['a total the pages never reach', server(12, 99), [1, 2, 3], 12],
    ['a reply without a total', server(25, undefined), [1], 10],
    ['a total that is not a number', server(25, 'many'), [1], 10],
    ['a total given as text', server(25, '25'), [1, 2, 3], 25],
    ['a failure on the second page keeps the first', (q: NoticeQuery) => (q.page === 2 ? { ok: false as const } : server(25)(q)), [1, 2], 10],
  ])('%s', (_, answer, asked, shown) => {
    const run = scrollToEnd(answer)
    expect(run.asked).toEqual(asked)
    expect(run.state.list).toHaveLength(shown)
    expect(run.state).toMatchObject({ finished: true, loading: false })
    // Scrolling on asks nothing more.
    expect(advance(run.state)).toBe(false)
  })

  it('asks nothing while a page is loading, and counts every request by `change`', () => {
    const state = initialState()
    const first = begin(state)
    expect(first).toEqual({ change: 1, page: 1, size: 10 })
    expect(advance(state)).toBe(false)
    settle(state, first, page(msgs(0, 10), 25))
    expect(advance(state)).toBe(true)
    expect(begin(state)).toEqual({ change: 2, page: 2, size: 10 })
  })

  it('a refresh during a load drops the older reply, whenever it comes', () => {
    const state: PagerState = initialState()
    const first = begin(state)
    settle(state, first, page(msgs(0, 10), 25))
    advance(state)
    const second = begin(state)

    refresh(state)
    expect(state).toMatchObject({ list: [], finished: false, query: { page: 1, change: 3 } })
    const fresh = begin(state)

    // The page-2 reply arrives late: it neither appends nor ends the loading.
    settle(state, second, page(msgs(10, 10), 25))
    expect(state).toMatchObject({ list: [], loading: true })
    settle(state, fresh, page(msgs(100, 10), 25))
    expect(state.list.map((m) => m.title)).toEqual(msgs(100, 10).map((m) => m.title))
    expect(state).toMatchObject({ loading: false, finished: false })

    // A late failure of the older request does not end the list either.
    settle(state, second, { ok: false })
    expect(state.finished).toBe(false)
  })

  it('a refresh after the end starts again from page 1 with an empty list', () => {
    const { state } = scrollToEnd(server(25))
    refresh(state)
    expect(state).toMatchObject({ list: [], finished: false, query: { page: 1 } })
    expect(begin(state).page).toBe(1)
  })

  it('without a chosen system the list is empty and finished', () => {
    const state = initialState()
    nothing(state)
    expect(state).toMatchObject({ list: [], finished: true, loading: false })
    expect(advance(state)).toBe(false)
  })
})

describe('notification request', () => {
  afterEach(() => localStorage.clear())

  it('goes to the chosen system\'s root, without base path; nothing without a system', () => {
    expect(noticeUrl('')).toBeUndefined()
    expect(noticeUrl('file:///etc')).toBeUndefined()
    expect(noticeUrl('http://a.test:8001')).toBe('http://a.test:8001' + NOTICE_PATH)
    localStorage.setItem('sys_info', JSON.stringify({ systemId: 1, label: 'x', value: 'https://b.test/' }))
    localStorage.setItem('token', JSON.stringify('tok'))
    expect(noticeUrl()).toBe('https://b.test' + NOTICE_PATH)
  })

  it('posts the query as JSON text with no headers of its own (no token, no language)', async () => {
    const send = vi.fn(async () => new Response(JSON.stringify({ code: 1001, data: { list: [{ title: 'a' }], pagination: { total: 1 } } })))
    const out = await fetchNotices('http://a.test' + NOTICE_PATH, { change: 2, page: 1, size: 10 }, send as typeof fetch)
    expect(send).toHaveBeenCalledWith('http://a.test' + NOTICE_PATH, { method: 'POST', body: '{"change":2,"page":1,"size":10}' })
    // The reply's code is not looked at.
    expect(out).toEqual({ ok: true, list: [{ title: 'a' }], total: 1 })
  })

  it('takes no more messages than the page asked for, with a log line', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const list = Array.from({ length: 100000 }, (_, i) => ({ title: `t${i}` }))
    const send = vi.fn(async () => new Response(JSON.stringify({ data: { list, pagination: { total: 100000 } } })))
    const out = await fetchNotices('http://a.test/x', { change: 1, page: 1, size: 10 }, send as typeof fetch)
    expect(out).toEqual({ ok: true, list: list.slice(0, 10), total: 100000 })
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('100000 messages where 10 were asked for'))
    warn.mockRestore()
  })

  it.each([
    ['no connection', () => Promise.reject(new TypeError('Failed to fetch')), { ok: false }],
    ['a page that is not JSON', async () => new Response('<html>down</html>'), { ok: false }],
    ['a reply without data', async () => new Response('{"code":1000}'), { ok: false }],
    ['data without list or pagination', async () => new Response('{"data":{}}'), { ok: true, list: [], total: undefined }],
  ])('%s', async (_, reply, outcome) => {
    expect(await fetchNotices('http://a.test/x', { change: 1, page: 1, size: 10 }, vi.fn(reply) as typeof fetch)).toEqual(outcome)
  })
})
