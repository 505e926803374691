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

/** A reply body given as its JSON text (sent as it is, as JSON). */
export const JSON_TEXT = Symbol('json text')

/**
 * A successful reply whose rows (`data` when it is a list, else `data.list`) are made `count` long
 * by repeating its own rows under fresh ids, as a faulty or hostile server might answer whatever
 * was asked for; any other reply comes back as it is. The long reply is written as JSON text
 * directly (a hundred thousand records would take the server seconds to build and serialise).
 */
export function oversized(reply, count) {
  const data = reply?.data
  const rows = Array.isArray(data) ? data : Array.isArray(data?.list) ? data.list : null
  if (reply?.code !== SUCCESS || !rows || !(count > rows.length)) return reply
  const pattern = rows.length ? rows : [{}]
  const firstId = pattern.reduce((m, r) => Math.max(m, Number(r?.id) || 0), 0) + 1
  // Each pattern row's fields after its id, as text: the row's own id is left out.
  const tails = pattern.map((r) => {
    const { id: _id, ...rest } = r && typeof r === 'object' ? r : {}
    const text = JSON.stringify(rest)
    return text === '{}' ? '}' : ',' + text.slice(1)
  })
  const parts = new Array(count)
  for (let i = 0; i < count; i++) parts[i] = i < rows.length ? JSON.stringify(rows[i]) : `{"id":${firstId + i}${tails[i % tails.length]}`
  const marker = '__oversized_rows__'
  const envelope = Array.isArray(data) ? { ...reply, data: marker } : { ...reply, data: { ...data, list: marker } }
  return { [JSON_TEXT]: JSON.stringify(envelope).replace(`"${marker}"`, () => `[${parts.join(',')}]`) }
}
