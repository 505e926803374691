// The notification list's one request: straight to the chosen system's server root, outside the
// console's client (no base path, token or language header, no envelope check).
import { currentBaseUrl, isAbsoluteUrl } from '/@/service/system'
import type { NoticeQuery, PageOutcome } from './pager'

export const NOTICE_PATH = '/msg/admin/message/open/page'

/** The address of the page request, or undefined when no system is chosen. */
export function noticeUrl(root: string = currentBaseUrl()): string | undefined {
  return root && isAbsoluteUrl(root) ? root + NOTICE_PATH : undefined
}

/** Posts the query as JSON text (no content type of its own) and reads `data.list` and
 * `data.pagination.total`; no connection, a reply that is not JSON or has no `data` fail. */
export async function fetchNotices(url: string, query: NoticeQuery, send: typeof fetch = fetch): Promise<PageOutcome> {
  try {
    const res = await send(url, { method: 'POST', body: JSON.stringify(query) })
    const reply: unknown = await res.json()
    const data = reply && typeof reply === 'object' ? (reply as { data?: unknown }).data : undefined
    if (!data || typeof data !== 'object') return { ok: false }
    const { list, pagination } = data as { list?: unknown; pagination?: { total?: unknown } }
    // A server answering more than the page asked for: the rest is not drawn.
    const rows = Array.isArray(list) ? list : []
    if (rows.length > query.size) console.warn(`[message] the page holds ${rows.length} messages where ${query.size} were asked for; the rest is dropped`)
    return { ok: true, list: rows.slice(0, query.size), total: pagination && typeof pagination === 'object' ? pagination.total : undefined }
  } catch {
    return { ok: false }
  }
}
