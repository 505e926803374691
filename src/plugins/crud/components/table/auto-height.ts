// The table's maximum height inside its CRUD box: the box's inner height less what the other rows
// take. Rows are spaced 10 apart; the last visible one is marked and has no spacing.

const ROW_SPACING = 10

function isVisible(el: Element): boolean {
  return getComputedStyle(el).display !== 'none'
}

/** The maximum height for a table drawn inside `tableEl`, or undefined when it cannot be measured. */
export function measureMaxHeight(box: HTMLElement | undefined, tableEl: HTMLElement | undefined): number | undefined {
  if (!box || !tableEl) return undefined
  let row: HTMLElement | null = tableEl
  while (row && row.parentElement !== box) row = row.parentElement
  if (!row) return undefined

  const visible = Array.from(box.children).filter(isVisible) as HTMLElement[]
  visible.forEach((el) => el.classList.remove('cl-row--last'))
  const last = visible[visible.length - 1]
  last?.classList.add('cl-row--last')

  const style = getComputedStyle(box)
  const paddingBottom = parseFloat(style.paddingBottom) || 0
  let taken = row.offsetTop + (row === last ? 0 : ROW_SPACING)
  for (const el of visible.slice(visible.indexOf(row) + 1)) {
    taken += el.offsetHeight + (el === last ? 0 : ROW_SPACING)
  }
  // The row may hold more than the table (a caption, a toolbar): that is taken too.
  taken += row.offsetHeight - tableEl.offsetHeight
  const height = box.clientHeight - paddingBottom - taken
  return height > 0 ? Math.floor(height) : undefined
}
