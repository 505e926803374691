// Text boxes that grow with their content. Where the engine sizes a box to its content by itself
// (CSS "field-sizing: content") nothing is done here. Elsewhere a box's content height is measured
// in one hidden box outside the page's layout, given the box's width, type and padding: a key press
// lays out that hidden box only, and the table around the box is laid out again only when the box
// really changes height (it gained or lost a line).

export const SIZES_ITSELF = typeof CSS !== 'undefined' && typeof CSS.supports === 'function' && CSS.supports('field-sizing', 'content')

const COPIED = [
  'boxSizing', 'fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'letterSpacing', 'lineHeight', 'textTransform',
  'wordSpacing', 'wordBreak', 'overflowWrap', 'whiteSpace', 'tabSize', 'paddingTop', 'paddingBottom', 'paddingLeft',
  'paddingRight', 'borderTopWidth', 'borderBottomWidth', 'borderLeftWidth', 'borderRightWidth', 'borderStyle',
] as const

let mirror: HTMLTextAreaElement | undefined
// The style last copied onto the mirror: boxes of one page share it, so it is copied once.
let copiedFrom = ''

function mirrorOf(el: HTMLTextAreaElement): HTMLTextAreaElement {
  if (!mirror || !mirror.isConnected) {
    mirror = document.createElement('textarea')
    mirror.setAttribute('aria-hidden', 'true')
    mirror.tabIndex = -1
    mirror.rows = 1
    Object.assign(mirror.style, {
      position: 'absolute', top: '0', left: '-10000px', visibility: 'hidden', pointerEvents: 'none',
      height: '0', minHeight: '0', maxHeight: 'none', overflow: 'hidden', resize: 'none',
    })
    document.body.appendChild(mirror)
    copiedFrom = ''
  }
  const style = getComputedStyle(el)
  const key = COPIED.map((p) => style[p]).join('|')
  if (key !== copiedFrom) {
    for (const p of COPIED) mirror.style[p] = style[p]
    copiedFrom = key
  }
  return mirror
}

/** The height the box needs for its text at `width` (its border-box width), in pixels. */
function contentHeight(el: HTMLTextAreaElement, width: number): number {
  const m = mirrorOf(el)
  m.style.width = `${width}px`
  // An empty box is as tall as one holding a line.
  m.value = el.value || ' '
  const style = m.style
  const borders = (parseFloat(style.borderTopWidth) || 0) + (parseFloat(style.borderBottomWidth) || 0)
  const padding = style.boxSizing === 'border-box' ? 0 : -((parseFloat(style.paddingTop) || 0) + (parseFloat(style.paddingBottom) || 0))
  return m.scrollHeight + (style.boxSizing === 'border-box' ? borders : padding)
}

function setHeight(el: HTMLTextAreaElement, height: number) {
  const value = `${height}px`
  if (el.style.height !== value) el.style.height = value
}

const waiting = new Set<HTMLTextAreaElement>()
let scheduled = false

// The boxes of every row drawn in one update are sized together: their widths are read in one
// layout, then the heights written.
function flush() {
  scheduled = false
  const list = [...waiting].filter((el) => el.isConnected)
  waiting.clear()
  const widths = list.map((el) => el.offsetWidth)
  const heights = list.map((el, i) => (widths[i] > 0 ? contentHeight(el, widths[i]) : undefined))
  list.forEach((el, i) => heights[i] !== undefined && setHeight(el, heights[i]))
}

/** Sizes the boxes to their content once the current update is done (before the next frame). */
export function fitSoon(boxes: Iterable<HTMLTextAreaElement>): void {
  if (SIZES_ITSELF) return
  for (const el of boxes) waiting.add(el)
  if (!scheduled && waiting.size) {
    scheduled = true
    queueMicrotask(flush)
  }
}

/** Sizes one box now (while typing, so that it grows with the character that made it wrap). */
export function fitNow(el: HTMLTextAreaElement | null | undefined): void {
  if (SIZES_ITSELF || !el) return
  const width = el.offsetWidth
  if (width > 0) setHeight(el, contentHeight(el, width))
}
