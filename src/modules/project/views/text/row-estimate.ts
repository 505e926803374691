// How tall a row of the text page is before it was ever drawn: one box per chosen language, each
// as many lines high as its text needs at the box's width. The figures follow the cells' styles
// (text-key, text-languages and the table's cell padding); the row window scales estimates by what
// drawn rows measured, so a rough figure here costs nothing but scroll bar precision.

export interface RowLayout {
  /** Width of a text box's text, in pixels. */
  boxTextWidth: number
}

const LINE = 19.6 // 14 px type, line height 1.4
const BOX_CHROME = 22 // 10 px padding and 1 px border, top and bottom
const LINE_GAP = 6
const KEY_CELL = 91 // the name and two small selects with their gaps
const CELL_CHROME = 17 // the cell's padding and its bottom border
const NARROW = 7.5 // average width of a Latin letter
const WIDE = 14 // a Chinese, Japanese or Korean character, or a full-width form

function isWide(code: number): boolean {
  return (
    (code >= 0x1100 && code <= 0x115f) ||
    (code >= 0x2e80 && code <= 0xa4cf) ||
    (code >= 0xac00 && code <= 0xd7a3) ||
    (code >= 0xf900 && code <= 0xfaff) ||
    (code >= 0xfe30 && code <= 0xfe4f) ||
    (code >= 0xff00 && code <= 0xff60) ||
    (code >= 0xffe0 && code <= 0xffe6)
  )
}

/** Lines a text takes in a box whose text is `width` pixels wide (at least one). */
export function textLines(text: unknown, width: number): number {
  if (typeof text !== 'string' || text === '') return 1
  const room = Math.max(WIDE, width)
  let lines = 0
  let run = 0
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i)
    if (c === 10) {
      lines += Math.max(1, Math.ceil(run / room))
      run = 0
    } else {
      run += isWide(c) ? WIDE : NARROW
    }
  }
  return lines + Math.max(1, Math.ceil(run / room))
}

/** The estimated height of a row showing `codes`, in pixels. */
export function estimateRow(row: Record<string, unknown>, codes: readonly string[], layout: RowLayout): number {
  let boxes = 0
  for (const code of codes) boxes += textLines(row[code], layout.boxTextWidth) * LINE + BOX_CHROME
  boxes += Math.max(0, codes.length - 1) * LINE_GAP
  return Math.max(boxes, KEY_CELL) + CELL_CHROME
}

/** A guess at the text width of a box before any was drawn, from the window's width. */
export function guessLayout(windowWidth: number): RowLayout {
  // The side menu, the key column, the language label and the paddings take about 540 px.
  return { boxTextWidth: Math.max(120, windowWidth - 540) }
}
