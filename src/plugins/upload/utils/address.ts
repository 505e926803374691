// Which addresses the console may open, frame or hand to the document viewer.

/** True for an absolute http or https address. */
export function isHttpUrl(address: unknown): address is string {
  if (typeof address !== 'string') return false
  try {
    const { protocol } = new URL(address)
    return protocol === 'http:' || protocol === 'https:'
  } catch {
    return false
  }
}

/** True for an address on the console's own origin: a path such as "/logo.svg", or an address
 * with the page's own scheme and host (the shell serves the console from a scheme of its own). */
export function isOwnOrigin(address: unknown): address is string {
  if (typeof address !== 'string' || address === '' || address.startsWith('//') || typeof location === 'undefined') return false
  try {
    const url = new URL(address, location.href)
    return url.protocol === location.protocol && url.host === location.host
  } catch {
    return false
  }
}

/** Addresses an image element may show: http(s), the console's own origin, and the page's own
 * object and picture data. */
export function isShowableImage(address: unknown): address is string {
  return isHttpUrl(address) || isOwnOrigin(address) || (typeof address === 'string' && /^(blob:|data:image\/)/i.test(address))
}

/** The viewer page with the file's address (percent-decoded, then encoded as one query value);
 * nothing unless both are http(s). */
export function officeViewerUrl(viewer: string, fileUrl: string): string | null {
  let src = fileUrl
  try {
    src = decodeURIComponent(fileUrl)
  } catch {
    // a stray "%" that is not an escape: keep the address as it is
  }
  if (!isHttpUrl(viewer) || !isHttpUrl(src)) return null
  return viewer + (viewer.includes('?') ? '&' : '?') + 'src=' + encodeURIComponent(src)
}
