// Which addresses from server data may become links or pictures. Links: http(s), mailto and tel
// (what the shell's opener accepts); pictures: http(s), inline images and addresses on the console's
// own server. Anything else is shown as text.

const LINK = /^(https?:\/\/|mailto:|tel:)/i
const IMAGE = /^(https?:\/\/|data:image\/)/i
const SCHEME = /^[a-z][a-z0-9+.-]*:/i

export function isSafeLink(address: string): boolean {
  return LINK.test(address.trim())
}

export function isSafeImage(address: string): boolean {
  const a = address.trim()
  if (IMAGE.test(a)) return true
  // A path without a scheme stays on the console's own origin ("//host" would leave it).
  return !SCHEME.test(a) && !a.startsWith('//') && a !== ''
}

/** A value as a list of addresses: a list as it is, a text split at "," without empty parts. */
export function addressList(value: unknown, keepInlineImage = false): string[] {
  if (Array.isArray(value)) return value.filter((v) => typeof v === 'string' && v.trim() !== '')
  if (typeof value !== 'string') return []
  if (keepInlineImage && value.startsWith('data:image')) return [value]
  return value.split(',').map((s) => s.trim()).filter((s) => s !== '')
}
