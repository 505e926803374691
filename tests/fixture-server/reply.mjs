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
