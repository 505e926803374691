// How many rows a reply may bring. A faulty or hostile server can answer anything, and the
// console's work has to stay bounded; but what an operator legitimately has is never hidden: the
// bounds sit far above any real page or list, and whatever they cut or refuse is said on the page.

/** Rows a page reply is drawn with at most. The pager offers pages of up to 100 rows (20 at
 * first), and a page may carry rows of its own beside them (articles beside their projects): five
 * times the largest page leaves room for all of that, while a reply of a hundred thousand rows is
 * cut (a table draws every row of its page: thousands of them hold the page for seconds). */
export const PAGE_ROWS = 500

/** Rows a list reply (a whole tree or table the page builds itself) may hold. Organisations keep
 * tens of thousands of departments, menus or dictionary items, and the pages draw those lazily or
 * virtualised (50,000 is measured by the bench). Four times that is still drawn; beyond it a reply
 * is refused: at a few hundred bytes a row it runs to a hundred megabytes and more, and the page's
 * memory into gigabytes (600,000 menus took a web process to 3.4 GB). */
export const LIST_ROWS = 200_000

/** A list of plain texts (permissions) weighs a fraction of a list of records: it may hold this
 * many times the rows. */
export const TEXT_LIST_FACTOR = 10

/** The bounds of one reply: `page` cuts the rows of a page (`data.list`) to that many, `list`
 * refuses a reply that is (or holds, beside a page's rows) a longer list; a list of texts held
 * beside may be `TEXT_LIST_FACTOR` times longer. */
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
 * The bounds of a request. A page (a reply with `list`) takes `PAGE_ROWS`, or the size it asked
 * for when that is more (never more than `LIST_ROWS`), or its `maxExportLimit` when it asks for an
 * export; a list takes `LIST_ROWS`. `rows` given by the caller replaces both bounds (false: none).
 */
export function boundsOf(body: unknown, rows?: number | false): RowBounds {
  if (rows === false) return {}
  if (typeof rows === 'number') return { page: rows, list: rows }
  const data = body && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {}
  if (data.isExport) {
    const limit = count(data.maxExportLimit)
    return limit === undefined ? {} : { page: limit, list: limit }
  }
  const size = count(data.size) ?? 0
  return { page: Math.min(LIST_ROWS, Math.max(PAGE_ROWS, size)), list: LIST_ROWS }
}

/**
 * Applies the bounds to a reply envelope: a page's rows are cut, a list beyond its bound (the
 * reply's data, or any list the data holds beside a page's rows) refuses the reply. This function
 * also runs in the reply worker, from its source text: it must stay self-contained (no outside
 * names, no imports).
 */
export function shapeReply(body: any, bounds: RowBounds): ShapedReply {
  // 1000: the envelope's success code (repeated here, as this function stands alone).
  if (!body || typeof body !== 'object' || body.code !== 1000) return { body }
  const data = body.data
  const list = bounds.list
  if (Array.isArray(data)) {
    return typeof list === 'number' && data.length > list ? { body: undefined, refused: data.length } : { body }
  }
  if (!data || typeof data !== 'object') return { body }
  if (typeof list === 'number') {
    for (const key of Object.keys(data)) {
      const value = data[key]
      if (key === 'list' || !Array.isArray(value) || value.length <= list) continue
      // 10: the allowance of a list of texts (repeated here, as this function stands alone).
      const texts = value.every((v) => typeof v === 'string')
      if (!texts || value.length > list * 10) return { body: undefined, refused: value.length }
    }
  }
  const page = bounds.page
  if (typeof page === 'number' && Array.isArray(data.list) && data.list.length > page) {
    return { body: { ...body, data: { ...data, list: data.list.slice(0, page) } }, dropped: data.list.length - page }
  }
  return { body }
}

/** The operator's message for a refused list. */
export function refusedMessage(held: number, bound: number): string {
  return `返回的数据过多（${held} 条），超出页面可显示的 ${bound} 条`
}

/** The operator's message for a page drawn with only its first rows. */
export function cutMessage(held: number, shown: number): string {
  return `返回的数据过多（${held} 条），页面只显示前 ${shown} 条`
}
