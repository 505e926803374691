// The import table's rows: column keys from a header row, and the row objects rebuilt on the page
// from the packed form the worker hands over.
import type { PackedSheet } from './read-sheet'

export type ImportRow = Record<string, string | number | boolean | undefined> & { _index: number; _edit?: boolean }

export interface ParsedSheet {
  /** The first sheet's column headers, in its cell order. */
  header: string[]
  list: ImportRow[]
}

/** Keys of a sheet's columns from its header texts: blank headers and repeats get a suffix. */
export function columnKeys(headers: string[]): { keys: string[]; present: boolean[] } {
  // The row's own fields are never a column's key: a header "_index" becomes "_index_1".
  const taken = new Set<string>(['_index', '_edit'])
  const counts = new Map<string, number>()
  const keys = headers.map((text) => {
    const base = text === '' ? '__EMPTY' : text
    let count = counts.get(base) ?? 0
    let key = count === 0 ? base : `${base}_${count}`
    // A later header may already be written "a_1": keep counting until the key is free.
    while (taken.has(key)) key = `${base}_${++count}`
    counts.set(base, count + 1)
    taken.add(key)
    return key
  })
  return { keys, present: headers.map((text) => text !== '') }
}

/** The rows of a packed sheet, one by one, numbered with `_index` over all sheets. */
function* packedRows(packed: PackedSheet): Generator<ImportRow> {
  const { text, ends } = packed
  let index = 0
  let cell = 0
  let start = 0
  for (const { keys, rows } of packed.sheets) {
    // A header such as "__proto__" must become an ordinary field, never the row's prototype.
    const plain = !keys.includes('__proto__')
    for (let r = 0; r < rows; r++) {
      const row = {} as ImportRow
      for (const key of keys) {
        const end = ends[cell++]
        const value = text.slice(start, end)
        start = end
        if (plain) row[key] = value
        else Object.defineProperty(row, key, { value, writable: true, enumerable: true, configurable: true })
      }
      row._index = index++
      yield row
    }
  }
}

export function unpackRows(packed: PackedSheet): ImportRow[] {
  return Array.from(packedRows(packed))
}

/** Rows rebuilt per slice: each slice is one short task on the page. */
const SLICE = 10_000

/** As `unpackRows`, giving the page a turn after every slice, so a long file never holds it for long. */
export async function unpackRowsInSlices(packed: PackedSheet, slice = SLICE): Promise<ImportRow[]> {
  const list: ImportRow[] = []
  for (const row of packedRows(packed)) {
    if (list.push(row) % slice === 0) await new Promise((resolve) => setTimeout(resolve, 0))
  }
  return list
}
