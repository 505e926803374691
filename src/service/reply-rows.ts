// How many rows a reply may bring. A page is drawn at most to the size it asked for; a list that
// feeds a table or a tree is refused with a clear message when it holds more than a page can draw.
// A faulty or hostile server can answer anything, and the console's work has to stay bounded.

/** Rows a list reply may hold unless its caller says otherwise. The console's tables draw every
 * row they hold and its trees every open branch: a few thousand rows is what they draw in a blink
 * of the operator's eye, and well above any list an administration server keeps for one page. */
export const LIST_ROWS = 5000

/** The bounds of one reply: `page` cuts the rows of a page (`data.list`) to that many, `list`
 * refuses a reply that is a longer list (`data` itself). */
export interface RowBounds {
  page?: number
  list?: number
}

/** A reply after shaping: its body, and how many rows were dropped or how many a refused list held. */
export interface ShapedReply {
  body: unknown
  dropped?: number
  refused?: number
}

const count = (n: unknown): number | undefined => {
  const v = typeof n === 'string' && n.trim() !== '' ? Number(n) : n
  return typeof v === 'number' && Number.isInteger(v) && v >= 0 ? v : undefined
}

/**
 * The bounds of a request. A page (a reply with `list`) takes at most the `size` the request asked
 * for, or its `maxExportLimit` when it asks for an export; a reply that is a list takes at most
 * `LIST_ROWS` (a tree or a list request may carry a page and a size it does not page by, so its
 * size bounds nothing). `rows` given by the caller replaces both bounds (false: none).
 */
export function boundsOf(body: unknown, rows?: number | false): RowBounds {
  if (rows === false) return {}
  if (typeof rows === 'number') return { page: rows, list: rows }
  const data = body && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {}
  if (data.isExport) {
    const limit = count(data.maxExportLimit)
    return limit === undefined ? {} : { page: limit, list: limit }
  }
  const size = count(data.size)
  return size === undefined ? { list: LIST_ROWS } : { page: size, list: LIST_ROWS }
}

/**
 * Applies the bounds to a reply envelope. This function also runs in the reply worker, from its
 * source text: it must stay self-contained (no outside names, no imports).
 */
export function shapeReply(body: any, bounds: RowBounds): ShapedReply {
  // 1000: the envelope's success code (repeated here, as this function stands alone).
  if (!body || typeof body !== 'object' || body.code !== 1000) return { body }
  const data = body.data
  if (Array.isArray(data)) {
    return typeof bounds.list === 'number' && data.length > bounds.list ? { body: undefined, refused: data.length } : { body }
  }
  const page = bounds.page
  if (typeof page === 'number' && data && typeof data === 'object' && Array.isArray(data.list) && data.list.length > page) {
    return { body: { ...body, data: { ...data, list: data.list.slice(0, page) } }, dropped: data.list.length - page }
  }
  return { body }
}

/** The operator's message for a refused list. */
export function refusedMessage(held: number, bound: number): string {
  return `返回的数据过多（${held} 条），超出页面可显示的 ${bound} 条`
}
