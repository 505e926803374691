// Rich text comes from the server, the clipboard and dropped files, and the editor builds what it
// is given as live elements of the page. Every rich text is therefore cleaned before the editor (or
// anything else) parses it: only what the editor can show stays, and nothing that runs or loads.
import createPurifier, { type Config, type DOMPurify } from 'dompurify'
import { isHttpUrl } from '/#/upload'

/** What the editor writes and reads back: text blocks, lists, tables, links, pictures, videos. */
const ALLOWED_TAGS = [
  'p', 'br', 'span', 'div', 'font', 'strong', 'b', 'em', 'i', 'u', 's', 'del', 'strike', 'sub', 'sup', 'code', 'pre',
  'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'ul', 'ol', 'li', 'hr',
  'table', 'thead', 'tbody', 'tfoot', 'tr', 'th', 'td', 'col', 'colgroup',
  'a', 'img', 'video', 'source', 'iframe',
  // A to-do item's tick box; every other kind of input goes.
  'input',
]

const ALLOWED_ATTR = [
  'style', 'class', 'title', 'align', 'color', 'size', 'face',
  'href', 'target', 'rel', 'src', 'alt', 'width', 'height', 'poster', 'controls',
  'colspan', 'rowspan', 'type', 'checked', 'disabled',
  'frameborder', 'allowfullscreen', 'allow',
]

const FRAME_ATTRIBUTES = new Set(['src', 'width', 'height', 'frameborder', 'allowfullscreen', 'allow'])

/** What a frame of rich text may do: run its own player, never reach the console (no same origin)
 * nor move the window (no top navigation), open windows or send forms. */
export const FRAME_SANDBOX = 'allow-scripts allow-presentation'

/**
 * The editor writes most attributes back by joining strings, without escaping them: a quote in a
 * value ends the attribute and the rest becomes markup of its own. Values it cannot carry are
 * refused on the way in, so nothing it writes can break out. A style is written through the page's
 * style API, except on pictures and tables, whose sizes are joined as text too. A title is not
 * written back at all.
 */
const UNWRITABLE = /["'`<>]/

function writable(tag: string, name: string, value: string): boolean {
  if (name === 'title') return true
  if (name === 'style' && tag !== 'img' && tag !== 'table') return true
  return !UNWRITABLE.test(value)
}

/** A picture's link as the editor reads it back: percent-decoded once. */
function decodedLink(value: string): string | undefined {
  try {
    return decodeURIComponent(value)
  } catch {
    return undefined
  }
}

/** Pictures the editor keeps inline (its own inserts are JPEG data). */
const PICTURE_DATA = /^data:image\/(png|jpe?g|gif|webp|bmp|avif);base64,[a-z0-9+/=\s]*$/i

/** Style text that could fetch or run something: addresses, imports, old script hooks, escapes
 * (which could spell any of these). */
const LOADING_STYLE = /url\s*\(|image-set\s*\(|@import|expression\s*\(|behavior\s*:|-moz-binding|\\/i

/**
 * An address on this page's own origin: written as a path, a fragment or a query, and landing on
 * the console's own scheme and host once parsed. The text alone does not tell: the engine drops
 * tabs and line breaks and may read a backslash as a slash, so "/<tab>/host/x" is another host.
 */
function isOwnPath(url: string): boolean {
  if (!/^[/#?]/.test(url)) return false
  let page: URL
  let target: URL
  try {
    page = new URL(window.location.href)
    target = new URL(url, page)
  } catch {
    return false
  }
  return target.protocol === page.protocol && target.host === page.host
}

/** Links the editor may follow: http(s), mail and telephone addresses, and the page's own paths. */
export function isSafeLink(url: unknown): boolean {
  if (typeof url !== 'string') return false
  const trimmed = url.trim()
  if (/^(mailto|tel):/i.test(trimmed)) return true
  if (isOwnPath(trimmed)) return true
  return isHttpUrl(trimmed)
}

/** Pictures the editor may show: http(s), this origin's paths, and inline raster pictures. */
export function isSafeImageSource(src: unknown): boolean {
  if (typeof src !== 'string') return false
  const trimmed = src.trim()
  return isHttpUrl(trimmed) || isOwnPath(trimmed) || PICTURE_DATA.test(trimmed)
}

function isSafeMediaSource(src: string): boolean {
  const trimmed = src.trim()
  return isHttpUrl(trimmed) || isOwnPath(trimmed)
}

function attributeAllowed(tag: string, name: string, value: string): boolean {
  if (!writable(tag, name, value)) return false
  if (tag === 'iframe') return FRAME_ATTRIBUTES.has(name) && (name !== 'src' || isHttpUrl(value.trim()))
  switch (name) {
    case 'href':
      return isSafeLink(value)
    case 'data-href': {
      if (value === '') return true
      const link = decodedLink(value)
      return link !== undefined && !UNWRITABLE.test(link) && isSafeLink(link)
    }
    case 'src':
      return tag === 'img' ? isSafeImageSource(value) : isSafeMediaSource(value)
    case 'poster':
      return isSafeMediaSource(value)
    case 'style':
      return !LOADING_STYLE.test(value)
  }
  return true
}

const CONFIG: Config = {
  ALLOWED_TAGS,
  ALLOWED_ATTR,
  ALLOW_DATA_ATTR: true,
  ALLOW_ARIA_ATTR: false,
  ALLOW_UNKNOWN_PROTOCOLS: false,
  ADD_DATA_URI_TAGS: [],
  // The cleaned body of the sanitizer's own inert document, to tidy before it becomes text.
  RETURN_DOM: true,
}

let purifier: DOMPurify | undefined

function build(): DOMPurify {
  const p = createPurifier(window)
  p.addHook('uponSanitizeAttribute', (node, data) => {
    if (!attributeAllowed((node as Element).nodeName.toLowerCase(), data.attrName, data.attrValue ?? '')) data.keepAttr = false
  })
  // A frame without a safe address shows nothing, and an input other than a tick box is a form
  // field: both go.
  p.addHook('afterSanitizeAttributes', (node) => {
    const el = node as Element
    const gone =
      (el.nodeName === 'IFRAME' && !el.hasAttribute('src')) ||
      (el.nodeName === 'INPUT' && String(el.getAttribute('type') ?? '').toLowerCase() !== 'checkbox')
    if (gone) el.parentNode?.removeChild(el)
  })
  return p
}

/**
 * What lost its address to cleaning shows nothing, and the editor cannot take an empty picture or
 * video: those go. A link without an address becomes its text. Every frame is sandboxed, whatever
 * it said of itself; the editor keeps the frame's markup whole, so the sandbox goes out with it.
 */
function tidy(body: HTMLElement) {
  for (const frame of Array.from(body.querySelectorAll('iframe'))) frame.setAttribute('sandbox', FRAME_SANDBOX)
  for (const el of Array.from(body.querySelectorAll('img:not([src]), source:not([src])'))) el.remove()
  for (const video of Array.from(body.querySelectorAll('video'))) {
    if (!video.hasAttribute('src') && !video.querySelector('source')) video.remove()
  }
  for (const link of Array.from(body.querySelectorAll('a:not([href])'))) link.replaceWith(...Array.from(link.childNodes))
}

/** The rich text with only what the editor can show and write back: no handlers, scripts, forms,
 * frames other than sandboxed http(s) ones, addresses and styles that run or load anything, or
 * values that the editor's writer would let out of their attribute. */
export function cleanRichText(html: unknown): string {
  if (typeof html !== 'string' || html === '') return ''
  purifier ??= build()
  const body = purifier.sanitize(html, CONFIG) as unknown as HTMLElement
  tidy(body)
  return body.innerHTML
}

/** What the "insert video" dialog may insert: an http(s) address, or a cleaned frame. */
export function safeVideoSource(src: string): string {
  const text = String(src ?? '').trim()
  if (/^<iframe/i.test(text)) {
    const frame = cleanRichText(text).trim()
    return /^<iframe/i.test(frame) ? frame : ''
  }
  return isHttpUrl(text) ? text : ''
}

/** The editor's empty document is the empty text. */
export function editorValue(html: string): string {
  return html === '<p><br></p>' ? '' : html
}
