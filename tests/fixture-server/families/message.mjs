// The message family: messages (one with markup and script) kept by the CRUD of "admin/message/info"
// and read page by page, without a token, through the notification list's endpoint outside the
// base path.
import { ok } from '../reply.mjs'
import { MARKUP, SCRIPT } from './monitor.mjs'

const MESSAGES = 'admin/message/info'
export const MESSAGE_COUNT = 25

const time = (k) => `2026-03-${String(1 + Math.floor(k / 24)).padStart(2, '0')} ${String(k % 24).padStart(2, '0')}:00:00`

export function messageRecords(n = MESSAGE_COUNT) {
  return Array.from({ length: n }, (_, k) => {
    const markup = k === n - 1
    return {
      id: k + 1,
      title: markup ? MARKUP : `通知 ${k + 1}`,
      content: markup ? SCRIPT : `第 ${k + 1} 条通知的内容`,
      sender: markup ? MARKUP : 'admin',
      type: k % 2 ? 'system' : 'notice',
      createTime: time(k),
      updateTime: time(k),
    }
  })
}

export default {
  state: () => ({ total: undefined }),

  /** `noticeTotal`: the total the notification pages report instead of the real one; "missing"
   * leaves it out. */
  switch(state, body) {
    if ('noticeTotal' in body) state.total = body.noticeTotal
  },

  seed(records) {
    records[MESSAGES] = messageRecords()
  },

  operations: {
    // The body is the query as JSON text: {change, page, size}; the newest message comes first.
    '/msg/admin/message/open/page': {
      open: true,
      handle: ({ body, records, state }) => {
        const page = Math.max(1, Number(body?.page) || 1)
        const size = Math.max(1, Math.min(100, Number(body?.size) || 10))
        const all = [...(records[MESSAGES] ?? [])].sort((a, b) => String(b.createTime).localeCompare(String(a.createTime)) || b.id - a.id)
        const pagination = { page, size, total: all.length }
        if (state.total === 'missing') delete pagination.total
        else if (state.total !== undefined) pagination.total = state.total
        return ok({ list: all.slice((page - 1) * size, page * size), pagination })
      },
    },
  },
}
