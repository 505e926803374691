// Where the engine does not size text boxes to their content, each box of the text page is
// measured when it is drawn or typed into. When the table gets narrower or wider (the window
// resized or maximised, the side menu folded) the text wraps anew, so every drawn box is measured
// again; otherwise a long text would be cut off.
import { onBeforeUnmount, onMounted } from 'vue'
import { SIZES_ITSELF, fitSoon } from '../../components/text-languages/autosize'

export const TEXT_BOXES = 'textarea.project-text-languages__box'

export function useRefitOnWidth(root: () => HTMLElement | undefined): void {
  let observer: ResizeObserver | undefined
  let width: number | undefined
  let frame = 0

  function refit() {
    frame = 0
    const el = root()
    if (el) fitSoon(el.querySelectorAll<HTMLTextAreaElement>(TEXT_BOXES))
  }

  onMounted(() => {
    const el = root()
    if (SIZES_ITSELF || !el || typeof ResizeObserver === 'undefined') return
    observer = new ResizeObserver((entries) => {
      const w = entries[entries.length - 1]?.contentRect.width
      if (w === undefined || w === width) return
      const first = width === undefined
      width = w
      // Measured in the next frame rather than inside this report: the boxes' new heights change
      // the page's layout, which must not come back to resize observers in the same frame.
      if (!first && !frame) frame = requestAnimationFrame(refit)
    })
    observer.observe(el)
  })

  onBeforeUnmount(() => {
    observer?.disconnect()
    observer = undefined
    if (frame) cancelAnimationFrame(frame)
  })
}
