// Heights of the rows of a long table of which only the rows near the view are drawn: a drawn row
// counts with the height it was measured at, a row never drawn with an estimate. Estimates are
// scaled by how far the measured rows were from their own estimates, so that a systematic error
// (another font, another engine) does not put the scroll bar off.

export interface RowRange {
  /** First row drawn. */
  start: number
  /** One past the last row drawn. */
  end: number
}

export interface RowHeights<T extends object> {
  readonly count: number
  /** A new list of rows: every height is assumed afresh. */
  reset(rows: readonly T[]): void
  /** Records the height a drawn row was measured at; true when that is not what was assumed. */
  measure(row: T, height: number): boolean
  /** The estimates of rows not measured yet are made again (their content or the way to estimate changed). */
  reestimate(): void
  /** Top of the row at `index` (0 … count; `offset(count)` is the total height). */
  offset(index: number): number
  total(): number
  /** The row that covers `y` (clamped to the rows there are; 0 when there are none). */
  indexAt(y: number): number
  /** The rows that cover any part of [top, bottom). */
  range(top: number, bottom: number): RowRange
}

const MIN_SCALE = 0.25
const MAX_SCALE = 4

export function createRowHeights<T extends object>(estimate: (row: T) => number): RowHeights<T> {
  let rows: readonly T[] = []
  let measured = new WeakMap<T, number>()
  let guessed = new WeakMap<T, number>()
  // For the scale: the measured rows' heights and what their estimates were.
  let measuredSum = 0
  let guessedSum = 0
  let offsets: Float64Array | undefined

  const guess = (row: T): number => {
    let g = guessed.get(row)
    if (g === undefined) {
      g = Math.max(0, Number(estimate(row)) || 0)
      guessed.set(row, g)
    }
    return g
  }

  function scale(): number {
    if (measuredSum <= 0 || guessedSum <= 0) return 1
    return Math.min(MAX_SCALE, Math.max(MIN_SCALE, measuredSum / guessedSum))
  }

  function table(): Float64Array {
    if (offsets) return offsets
    const k = scale()
    const out = new Float64Array(rows.length + 1)
    for (let i = 0; i < rows.length; i++) {
      const row = rows[i]
      out[i + 1] = out[i] + (measured.get(row) ?? guess(row) * k)
    }
    return (offsets = out)
  }

  const clampIndex = (i: number) => Math.max(0, Math.min(rows.length, i))

  /** The last index whose offset is <= y (0 … count). */
  function floorIndex(y: number): number {
    const o = table()
    let lo = 0
    let hi = rows.length
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1
      if (o[mid] <= y) lo = mid
      else hi = mid - 1
    }
    return lo
  }

  return {
    get count() {
      return rows.length
    },

    reset(list) {
      rows = list
      measured = new WeakMap()
      guessed = new WeakMap()
      measuredSum = 0
      guessedSum = 0
      offsets = undefined
    },

    measure(row, height) {
      if (!(height >= 0)) return false
      const before = measured.get(row)
      if (before !== undefined && Math.abs(before - height) < 0.5) return false
      if (before === undefined) guessedSum += guess(row)
      measuredSum += height - (before ?? 0)
      measured.set(row, height)
      offsets = undefined
      return true
    },

    reestimate() {
      guessed = new WeakMap()
      // The scale compares measured rows with their estimates: those estimates are made again too.
      guessedSum = 0
      for (const row of rows) if (measured.has(row)) guessedSum += guess(row)
      offsets = undefined
    },

    offset: (index) => table()[clampIndex(index)],
    total: () => table()[rows.length],

    indexAt(y) {
      if (rows.length === 0) return 0
      return Math.min(rows.length - 1, floorIndex(y))
    },

    range(top, bottom) {
      if (rows.length === 0 || bottom <= top) return { start: 0, end: 0 }
      const start = Math.min(rows.length - 1, floorIndex(Math.max(0, top)))
      const o = table()
      let end = start + 1
      while (end < rows.length && o[end] < bottom) end++
      return { start, end }
    },
  }
}
