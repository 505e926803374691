// The toolbar of the text page wraps onto more lines as languages are chosen; its height goes into
// the CSS variable "--row-height" of the page's root, which the table's maximum height subtracts,
// so that the table and its pagination stay on screen.
import { onBeforeUnmount, onMounted, type Ref } from 'vue'

export const ROW_HEIGHT_VAR = '--row-height'

export function useRowHeight(toolbar: Ref<HTMLElement | undefined>): void {
  let observer: ResizeObserver | undefined

  onMounted(() => {
    const el = toolbar.value
    const root = el?.closest<HTMLElement>('.root')
    if (!el || !root || typeof ResizeObserver === 'undefined') return
    observer = new ResizeObserver((entries) => {
      const height = entries[entries.length - 1]?.contentRect.height
      if (typeof height === 'number') root.style.setProperty(ROW_HEIGHT_VAR, `${height}px`)
    })
    observer.observe(el)
  })

  onBeforeUnmount(() => {
    observer?.disconnect()
    observer = undefined
  })
}
