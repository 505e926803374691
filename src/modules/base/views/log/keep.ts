// How many days the server keeps request records: read from its reply, and checked before a
// change is sent.

export const KEEP_MIN = 1
export const KEEP_MAX = 10000

const clamp = (n: number) => Math.min(KEEP_MAX, Math.max(KEEP_MIN, n))

/** The keep days of a "getKeep" reply (a number, or a text holding one), within the range; undefined
 * when the reply holds no whole number, so the page never shows a value it does not know. */
export function keepFromReply(reply: unknown): number | undefined {
  if (typeof reply !== 'number' && (typeof reply !== 'string' || reply.trim() === '')) return undefined
  const n = Number(reply)
  return Number.isInteger(n) ? clamp(n) : undefined
}

/** The keep days to send for what the input holds: a whole number, pulled into the range; undefined
 * for anything else (an emptied input, a fraction), which is not sent. */
export function keepToSend(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isInteger(value) ? clamp(value) : undefined
}
