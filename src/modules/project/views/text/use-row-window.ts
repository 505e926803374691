// Draws only the rows of a long CRUD table that are near its view. The page keeps every row; the
// table gets the rows around the view, and the table body's scroll content is padded above and
// below by the heights of the rows left out, so that the scroll bar spans them all. Drawn rows are
// measured as they change size; when rows above the view turn out taller or shorter than assumed,
// the scroll position moves by as much, so that what the operator looks at stays in place.
import { nextTick, onBeforeUnmount, onMounted, shallowRef, type ShallowRef } from 'vue'
import { createRowHeights, type RowRange } from './row-heights'

/** The parts of a `cl-table` the window uses. */
export interface WindowedTable<T> {
  setData(list: T[]): void
  Table?: { $el?: HTMLElement }
}

export interface RowWindowOptions<T extends object> {
  table: () => WindowedTable<T> | undefined
  /** Height of a row never drawn, in pixels. */
  estimate: (row: T) => number
  /** Pixels drawn beyond the view, above and below. */
  overscan?: number
}

export interface RowWindow<T extends object> {
  /** Every row of the table, drawn or not. */
  rows: ShallowRef<readonly T[]>
  /** The rows to give the table first for a new list; `commit()` once the table shows them. */
  prepare(list: T[]): { slice: T[]; commit: () => void }
  /** Rows not drawn changed content: their heights are estimated again. */
  reestimate(): void
}

const OVERSCAN = 800

export function useRowWindow<T extends object>(options: RowWindowOptions<T>): RowWindow<T> {
  const overscan = options.overscan ?? OVERSCAN
  const rows = shallowRef<readonly T[]>([])
  const heights = createRowHeights<T>(options.estimate)
  let range: RowRange = { start: 0, end: 0 }
  let shown: T[] = []
  // The row at the top of the view and how far into it the view begins.
  let anchor = { index: 0, delta: 0 }
  let wrap: HTMLElement | undefined
  let toTop = false
  // Frames waited for the table to draw the rows it was given.
  let retries = 0
  // The cells observed, each with its row element and the row it shows.
  const cells = new Map<Element, { tr: HTMLElement; row: T }>()
  const observer = typeof ResizeObserver === 'undefined' ? undefined : new ResizeObserver(onResize)

  function parts() {
    const root = options.table()?.Table?.$el
    const w = root?.querySelector?.<HTMLElement>('.el-table__body-wrapper .el-scrollbar__wrap') ?? undefined
    return {
      wrap: w,
      view: w?.querySelector<HTMLElement>('.el-scrollbar__view') ?? undefined,
      body: w?.querySelector<HTMLTableElement>('table.el-table__body') ?? undefined,
    }
  }

  function attach(w: HTMLElement) {
    if (w === wrap) return
    detach()
    wrap = w
    // The window keeps the view in place itself; the engine's own anchoring would move it twice.
    w.style.overflowAnchor = 'none'
    w.addEventListener('scroll', onScroll, { passive: true })
    observer?.observe(w)
  }

  function detach() {
    if (!wrap) return
    wrap.removeEventListener('scroll', onScroll)
    observer?.unobserve(wrap)
    wrap = undefined
  }

  function firstRows(list: readonly T[]): number {
    const height = Math.max(wrap?.clientHeight ?? 0, typeof window === 'undefined' ? 0 : window.innerHeight) + overscan
    let sum = 0
    let end = 0
    while (end < list.length && sum < height) sum += Math.max(1, options.estimate(list[end++]))
    return end
  }

  function prepare(list: T[]) {
    const slice = list.slice(0, firstRows(list))
    return {
      slice,
      commit() {
        rows.value = list
        heights.reset(list)
        range = { start: 0, end: slice.length }
        shown = slice
        retries = 0
        anchor = { index: 0, delta: 0 }
        toTop = true
        void nextTick(sync)
      },
    }
  }

  /** After the table drew `shown`: measure the new rows, pad, and put the view where it belongs. */
  function sync() {
    const { wrap: w, view, body } = parts()
    if (!w || !view || !body) return
    attach(w)
    const trs = body.querySelectorAll<HTMLElement>(':scope > tbody > tr.el-table__row')
    const seen = new Set<Element>()
    // The table draws its rows in the same update as a rule; should it not have yet, look again
    // in the next frame.
    if (trs.length !== shown.length && retries < 3 && typeof requestAnimationFrame === 'function') {
      retries++
      requestAnimationFrame(sync)
    }
    if (trs.length === shown.length) {
      trs.forEach((tr, i) => {
        const row = shown[i]
        for (const cell of tr.querySelectorAll(':scope > td > .cell')) {
          seen.add(cell)
          const known = cells.get(cell)
          if (known?.row === row) continue
          if (known) observer?.unobserve(cell)
          cells.set(cell, { tr, row })
          observer?.observe(cell)
        }
      })
    }
    for (const cell of [...cells.keys()]) {
      if (seen.has(cell)) continue
      observer?.unobserve(cell)
      cells.delete(cell)
    }
    place(view, w)
  }

  function place(view: HTMLElement, w: HTMLElement) {
    view.style.paddingTop = `${heights.offset(range.start)}px`
    view.style.paddingBottom = `${Math.max(0, heights.total() - heights.offset(range.end))}px`
    const target = toTop ? 0 : heights.offset(anchor.index) + anchor.delta
    toTop = false
    if (Math.abs(w.scrollTop - target) >= 1) w.scrollTop = target
  }

  function show(next: RowRange) {
    range = next
    shown = rows.value.slice(next.start, next.end)
    retries = 0
    options.table()?.setData(shown)
    void nextTick(sync)
  }

  /** Draws other rows when the view came near the edge of the drawn ones. */
  function update() {
    if (!wrap?.isConnected || wrap.clientHeight === 0) return
    const top = wrap.scrollTop
    const bottom = top + wrap.clientHeight
    const n = heights.count
    const coversTop = range.start === 0 || heights.offset(range.start) <= top - overscan / 2
    const coversBottom = range.end >= n || heights.offset(range.end) >= bottom + overscan / 2
    if (coversTop && coversBottom) return
    const next = heights.range(top - overscan, bottom + overscan)
    if (next.start !== range.start || next.end !== range.end) show(next)
  }

  function onScroll() {
    if (!wrap) return
    const top = wrap.scrollTop
    const index = heights.indexAt(top)
    anchor = { index, delta: top - heights.offset(index) }
    update()
  }

  function onResize(entries: ResizeObserverEntry[]) {
    let changed = false
    let resized = false
    const measured = new Set<HTMLElement>()
    for (const entry of entries) {
      if (entry.target === wrap) {
        resized = true
        continue
      }
      const known = cells.get(entry.target)
      if (!known || !known.tr.isConnected || measured.has(known.tr)) continue
      measured.add(known.tr)
      // A row of no height is not shown (a page put aside): it keeps the height it had.
      const height = known.tr.getBoundingClientRect().height
      if (height > 0) changed = heights.measure(known.row, height) || changed
    }
    if (changed) {
      const { wrap: w, view } = parts()
      if (w && view) place(view, w)
    }
    if (changed || resized) update()
  }

  function reestimate() {
    heights.reestimate()
    const { wrap: w, view } = parts()
    if (w && view) place(view, w)
    update()
  }

  onMounted(() => void nextTick(sync))
  onBeforeUnmount(() => {
    observer?.disconnect()
    detach()
    cells.clear()
  })

  return { rows, prepare, reestimate }
}
