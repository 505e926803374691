// The notification list's endless paging as a state machine. Every request carries the `change`
// counter it was sent with; a reply to an older request (one sent before a refresh) is dropped.
// Paging ends at the total, on an empty page, on a reply without a numeric total and on a
// failure, so a list whose end stays in view never asks again and again.

export interface Notice {
  title?: unknown
  content?: unknown
  sender?: unknown
  createTime?: unknown
  [key: string]: unknown
}

export interface NoticeQuery {
  change: number
  page: number
  size: number
}

export interface PagerState {
  query: NoticeQuery
  list: Notice[]
  finished: boolean
  loading: boolean
}

export const PAGE_SIZE = 10

export function initialState(): PagerState {
  return { query: { change: 1, page: 1, size: PAGE_SIZE }, list: [], finished: false, loading: false }
}

/** The reply of one page: its messages and total, or a failure. */
export type PageOutcome = { ok: true; list: unknown[]; total: unknown } | { ok: false }

/** Starts the request for the current query; the request to send is returned. */
export function begin(state: PagerState): NoticeQuery {
  state.loading = true
  return { ...state.query }
}

/** Takes the outcome of the request sent as `sent`; a stale one changes nothing. */
export function settle(state: PagerState, sent: NoticeQuery, outcome: PageOutcome): void {
  if (sent.change !== state.query.change) return
  state.loading = false
  if (!outcome.ok) {
    state.finished = true
    return
  }
  const page = outcome.list.filter((m): m is Notice => !!m && typeof m === 'object')
  if (sent.page === 1) {
    state.list = page
    state.finished = false
  } else {
    state.list = [...state.list, ...page]
  }
  const total = typeof outcome.total === 'number' ? outcome.total : typeof outcome.total === 'string' && outcome.total.trim() !== '' ? Number(outcome.total) : NaN
  if (outcome.list.length === 0 || !Number.isFinite(total) || state.list.length >= total) state.finished = true
}

/** Back to the first page with an empty list; the caller sends `begin`'s request. */
export function refresh(state: PagerState): void {
  state.query = { ...state.query, page: 1, change: state.query.change + 1 }
  state.finished = false
  state.list = []
}

/** The next page, when the list is neither finished nor loading; false when there is none to ask. */
export function advance(state: PagerState): boolean {
  if (state.finished || state.loading) return false
  state.query = { ...state.query, page: state.query.page + 1, change: state.query.change + 1 }
  return true
}

/** Nothing to ask (no system chosen): an empty, finished list. */
export function nothing(state: PagerState): void {
  state.loading = false
  state.finished = true
  state.list = []
}
