// The editor draws most stored markup through its own model, but a video given as an <iframe>
// goes into the page as markup. Stored, pasted and typed-in frames are rebuilt here from their
// address and size alone, and only http(s) frames are kept; links open only where they are safe.
import { isHttpUrl } from '/#/upload'

const FRAME_ATTRIBUTES = new Set(['src', 'width', 'height', 'frameborder', 'allowfullscreen', 'allow'])

/** Links the editor may follow: http(s), mail and telephone addresses, and the page's own paths. */
export function isSafeLink(url: unknown): boolean {
  if (typeof url !== 'string') return false
  const trimmed = url.trim()
  if (/^(mailto|tel):/i.test(trimmed)) return true
  if (/^[/#?]/.test(trimmed) && !trimmed.startsWith('//')) return true
  return isHttpUrl(trimmed)
}

function cleanFrames(root: ParentNode) {
  for (const frame of Array.from(root.querySelectorAll('iframe'))) {
    if (!isHttpUrl(frame.getAttribute('src'))) {
      frame.remove()
      continue
    }
    for (const attr of Array.from(frame.attributes)) {
      if (!FRAME_ATTRIBUTES.has(attr.name.toLowerCase())) frame.removeAttribute(attr.name)
    }
  }
}

/** Rich text with its frames made safe; text without frames comes back unchanged. */
export function safeEditorHtml(html: string): string {
  if (!html || !/<iframe/i.test(html)) return html ?? ''
  const doc = new DOMParser().parseFromString(html, 'text/html')
  cleanFrames(doc.body)
  return doc.body.innerHTML
}

/** What the "insert video" dialog may insert: an http(s) address, or a cleaned frame. */
export function safeVideoSource(src: string): string {
  const text = String(src ?? '').trim()
  if (/^<iframe/i.test(text)) return safeEditorHtml(text).trim()
  return isHttpUrl(text) ? text : ''
}

/** The editor's empty document is the empty text. */
export function editorValue(html: string): string {
  return html === '<p><br></p>' ? '' : html
}
