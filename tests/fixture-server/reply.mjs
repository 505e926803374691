// The server's reply envelope, shared by the generic CRUD, sign-in and the families.

export const SUCCESS = 1000

export const ok = (data = null) => ({ code: SUCCESS, data, message: 'success' })

export const fail = (message, code = 1001) => ({ code, message })

const STATUS = Symbol('status')

/** A reply with an HTTP status other than 200. */
export const withStatus = (status, body) => ({ [STATUS]: status, body })

/** [status, body] of what a handler returned. */
export function unwrap(reply) {
  if (reply && typeof reply === 'object' && STATUS in reply) return [reply[STATUS], reply.body]
  return [200, reply]
}

/**
 * A successful reply whose rows (`data` when it is a list, else `data.list`) are made `count` long
 * by repeating its own rows under fresh ids, as a faulty or hostile server might answer whatever
 * was asked for; any other reply comes back as it is.
 */
export function oversized(reply, count) {
  const data = reply?.data
  const rows = Array.isArray(data) ? data : Array.isArray(data?.list) ? data.list : null
  if (reply?.code !== SUCCESS || !rows || !(count > rows.length)) return reply
  const pattern = rows.length ? rows : [{}]
  const firstId = pattern.reduce((m, r) => Math.max(m, Number(r?.id) || 0), 0) + 1
  const padded = Array.from({ length: count }, (_, i) => (i < rows.length ? rows[i] : { ...pattern[i % pattern.length], id: firstId + i }))
  return { ...reply, data: Array.isArray(data) ? padded : { ...data, list: padded } }
}
