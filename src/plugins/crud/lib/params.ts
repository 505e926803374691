// Request parameters of the list: renaming to the server's names, merging into the kept set, and
// the reply taken apart into rows and pagination whatever shape it arrives in.
import type { CrudDict } from './settings'
import { isEmptyValue } from './util'

export type Params = Record<string, any>

/**
 * The parameters under the server's names (a new record). For every internal/request name pair of
 * `pagination`, `search` and `sort` that differ, a set value moves to "_" + the request name; then
 * every key loses one leading "_". So with `sort` {prop: "order", order: "sort"} the direction goes
 * out as "sort" and the column as "order" without overwriting each other.
 */
export function paramsReplace(params: Params, dict: Pick<CrudDict, 'pagination' | 'search' | 'sort'>): Params {
  const out: Params = { ...params }
  for (const group of [dict.pagination, dict.search, dict.sort]) {
    for (const [internal, request] of Object.entries(group ?? {})) {
      if (internal === request || isEmptyValue(out[internal])) continue
      out['_' + request] = out[internal]
      delete out[internal]
    }
  }
  for (const key of Object.keys(out)) {
    if (!key.startsWith('_')) continue
    const value = out[key]
    delete out[key]
    out[key.slice(1)] = value
  }
  return out
}

/** Shallow merge into the kept parameters; a parameter given as no value removes the kept one. */
export function mergeParams(kept: Params, given?: Params | null): Params {
  if (!given || typeof given !== 'object') return kept
  for (const [key, value] of Object.entries(given)) {
    if (isEmptyValue(value)) delete kept[key]
    else kept[key] = value
  }
  return kept
}

export interface Pagination {
  page: number
  size: number
  total: number
  [key: string]: any
}

export interface PageReply {
  list: any[]
  pagination: Pagination
  [key: string]: any
}

function num(...candidates: unknown[]): number | undefined {
  for (const c of candidates) {
    if (c === undefined || c === null || c === '' || typeof c === 'boolean') continue
    const n = Number(c)
    if (Number.isFinite(n)) return n
  }
  return undefined
}

/** Rows that can be drawn: records only (a null or a number in the list is dropped). */
function rows(list: unknown): any[] {
  return Array.isArray(list) ? list.filter((r) => !!r && typeof r === 'object') : []
}

/**
 * A page reply as {list, pagination, ...further fields}. A plain list is the rows with its length
 * as total; a reply without a list shows nothing; pagination numbers that are missing or not
 * numbers fall back to the request's page and size and to the number of rows.
 */
export function normalizeReply(data: unknown, request: Params = {}, pagination?: unknown): PageReply {
  const isList = Array.isArray(data)
  const record = !isList && data && typeof data === 'object' ? (data as Record<string, any>) : {}
  const list = rows(isList ? data : record.list)
  const given: Record<string, any> =
    pagination && typeof pagination === 'object'
      ? (pagination as any)
      : record.pagination && typeof record.pagination === 'object'
        ? record.pagination
        : {}
  const page = num(given.page, given.currentPage, request.page) ?? 1
  const size = num(given.size, given.pageSize, request.size) ?? 20
  const total = isList && !pagination ? list.length : (num(given.total) ?? list.length)
  return { ...record, list, pagination: { ...given, page, size, total } }
}
