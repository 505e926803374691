// The generic operations of every service (add, update, delete, info, list, page) over records
// kept in memory, and the records every service starts with, made from the catalogue's column
// descriptions.
import { fail, ok } from './reply.mjs'

export const STANDARD_OPERATIONS = new Set(['add', 'update', 'delete', 'info', 'list', 'page'])

export const SEED_COUNT = 3
export const SEED_TIME = '2026-01-01 00:00:00'

const NUMBER = new Set(['number', 'int', 'decimal'])
const TEXT = new Set(['string', 'varchar', 'text'])
const JSON_TYPES = new Set(['json', 'jsonb'])
const DATES = new Set(['date', 'timestamp'])

/** The value of column `field` in the i-th seeded record (i from 1). */
export function seedValue(field, i) {
  const { propertyName: name, type } = field
  if (name === 'id') return i
  if (name === 'parentId') return null
  if (name === 'orderNum') return i
  if (name === 'createTime' || name === 'updateTime') return SEED_TIME
  if (Array.isArray(field.dict) && field.dict.length) return (i - 1) % field.dict.length
  if (field.defaultValue !== undefined) return field.defaultValue
  if (NUMBER.has(type)) return i
  if (type === 'boolean') return i % 2 === 1
  if (JSON_TYPES.has(type)) return field.nullable ? null : []
  if (DATES.has(type)) return `2026-01-0${Math.min(i, 9)} 00:00:00`
  if (TEXT.has(type)) {
    const text = `${name}-${i}`
    const max = Number(field.length)
    return max > 0 ? text.slice(-max) : text
  }
  return null
}

/** SEED_COUNT records for a service with columns: every column and every joined page column. */
export function seedRecords(service, count = SEED_COUNT) {
  const fields = [...service.columns, ...service.pageColumns.filter((p) => !service.columns.some((c) => c.propertyName === p.propertyName))]
  if (!fields.length) return []
  return Array.from({ length: count }, (_, k) => Object.fromEntries(fields.map((f) => [f.propertyName, seedValue(f, k + 1)])))
}

const empty = (v) => v === undefined || v === null || v === ''
const sameValue = (a, b) => String(a) === String(b)

/** The records matching a list or page query: exact and substring filters, then the keyword over
 * the service's keyword fields (every text value when it names none). */
export function filterRecords(records, service, body) {
  const { fieldEq = [], fieldLike = [], keyWordLikeFields = [] } = service.search ?? {}
  let rows = records
  for (const f of fieldEq) {
    const want = body[f.propertyName]
    if (!empty(want)) rows = rows.filter((r) => (Array.isArray(want) ? want.some((w) => sameValue(r[f.propertyName], w)) : sameValue(r[f.propertyName], want)))
  }
  for (const f of fieldLike) {
    const want = body[f.propertyName]
    if (!empty(want)) rows = rows.filter((r) => String(r[f.propertyName] ?? '').includes(String(want)))
  }
  if (!empty(body.keyWord)) {
    const word = String(body.keyWord)
    const names = keyWordLikeFields.map((f) => f.propertyName)
    rows = rows.filter((r) => (names.length ? names.map((n) => r[n]) : Object.values(r)).some((v) => !empty(v) && String(v).includes(word)))
  }
  return rows
}

function sortRecords(rows, order, sort) {
  // Sort only by a column the records have, never by arbitrary text.
  if (!order || !rows.length || !Object.prototype.hasOwnProperty.call(rows[0], order)) return rows
  const dir = sort === 'desc' ? -1 : 1
  return [...rows].sort((a, b) => (a[order] > b[order] ? dir : a[order] < b[order] ? -dir : 0))
}

/** Answers one standard operation on `records` (the service's list, changed in place). */
export function crudOperation(op, { service, records, body, query }) {
  switch (op) {
    case 'list':
      return ok(sortRecords(filterRecords(records, service, body), body.order, body.sort))
    case 'page': {
      const page = Math.max(1, Number(body.page) || 1)
      const size = Math.max(1, Math.min(10000, Number(body.size) || 20))
      const rows = sortRecords(filterRecords(records, service, body), body.order, body.sort)
      return ok({ list: rows.slice((page - 1) * size, page * size), pagination: { page, size, total: rows.length } })
    }
    case 'info': {
      const rec = records.find((r) => sameValue(r.id, query.id))
      return rec ? ok(rec) : fail('数据不存在')
    }
    case 'add': {
      const id = records.reduce((m, r) => Math.max(m, Number(r.id) || 0), 0) + 1
      const now = new Date().toISOString().slice(0, 19).replace('T', ' ')
      records.push({ createTime: now, updateTime: now, ...body, id })
      return ok({ id })
    }
    case 'update': {
      const rec = records.find((r) => !empty(body.id) && sameValue(r.id, body.id))
      if (!rec) return fail('数据不存在')
      Object.assign(rec, body, { id: rec.id })
      return ok(null)
    }
    case 'delete': {
      const ids = Array.isArray(body.ids) ? body.ids.map(String) : []
      for (let i = records.length - 1; i >= 0; i--) if (ids.includes(String(records[i].id))) records.splice(i, 1)
      return ok(null)
    }
  }
  return undefined
}
