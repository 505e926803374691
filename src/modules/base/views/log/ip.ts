/** The addresses of a request record's `ip` (several are joined by ","): trimmed, empty ones left
 * out; nothing for a record without one. */
export function ipParts(ip: unknown): string[] {
  if (ip === undefined || ip === null) return []
  return String(ip)
    .split(',')
    .map((s) => s.trim())
    .filter(Boolean)
}
