// The captcha picture always becomes an image address: SVG markup from the server is never put
// into the page as markup, where it could run script.

export interface CaptchaPicture {
  /** What the <img> shows. */
  src: string
  /** The picture as delivered: a data address of an image… */
  base64: string
  /** …or SVG markup. */
  svg: string
}

export function captchaPicture(data: unknown): CaptchaPicture | undefined {
  if (typeof data !== 'string' || !data.trim()) return undefined
  if (data.includes(';base64,')) {
    return /^data:image\//i.test(data.trim()) ? { src: data.trim(), base64: data, svg: '' } : undefined
  }
  return { src: 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(data), base64: '', svg: data }
}
