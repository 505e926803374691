// Text boxes that grow with their content. Where the engine sizes a box to its content by itself
// (CSS "field-sizing: content") nothing is done here; elsewhere the boxes waiting to be sized are
// sized together once per frame, all heights reset first and read after, so that thousands of
// boxes cost two layouts instead of one each.

export const SIZES_ITSELF = typeof CSS !== 'undefined' && typeof CSS.supports === 'function' && CSS.supports('field-sizing', 'content')

const waiting = new Set<HTMLTextAreaElement>()
let scheduled = false

function flush() {
  scheduled = false
  const boxes = [...waiting].filter((el) => el.isConnected)
  waiting.clear()
  for (const el of boxes) el.style.height = 'auto'
  const heights = boxes.map((el) => el.scrollHeight + el.offsetHeight - el.clientHeight)
  boxes.forEach((el, i) => (el.style.height = `${heights[i]}px`))
}

/** Sizes the box to its content in the next frame. */
export function fitLater(el: HTMLTextAreaElement | null | undefined): void {
  if (SIZES_ITSELF || !el) return
  waiting.add(el)
  if (!scheduled) {
    scheduled = true
    requestAnimationFrame(flush)
  }
}

/** Sizes the box now (while typing, so the box grows with the character that made it wrap). */
export function fitNow(el: HTMLTextAreaElement | null | undefined): void {
  if (SIZES_ITSELF || !el) return
  el.style.height = 'auto'
  el.style.height = `${el.scrollHeight + el.offsetHeight - el.clientHeight}px`
}
