// The stored column choice of `ClColumnCustom`: one list per table, under "column-custom__" + name.
import { storage } from '/@/utils/storage'

export interface ColumnChoice {
  label?: string
  prop: string
  checked: boolean
  orderNum: number
}

export const STORAGE_PREFIX = 'column-custom__'

/** The stored list; anything else found under the key (damaged text, a record) counts as nothing
 * stored, as do entries without a field. */
export function readChoice(key: string): ColumnChoice[] | undefined {
  let v: unknown
  try {
    v = storage.get(STORAGE_PREFIX + key)
  } catch {
    return undefined
  }
  if (!Array.isArray(v)) return undefined
  const list = v.filter((e): e is ColumnChoice => !!e && typeof e === 'object' && typeof (e as any).prop === 'string')
  return list.length ? list : undefined
}

export function saveChoice(key: string, list: ColumnChoice[]): void {
  storage.set(STORAGE_PREFIX + key, list.map(({ label, prop, checked, orderNum }) => ({ label, prop, checked, orderNum })))
}

export function removeChoice(key: string): void {
  storage.remove(STORAGE_PREFIX + key)
}

/** The chooser's list for the data columns: checked unless hidden, ordered by `orderNum`; a stored
 * choice gives each column its check and its position. */
export function buildChoice(columns: readonly any[], stored: ColumnChoice[] | undefined): ColumnChoice[] {
  const data = columns.filter((c) => c && c.prop && !c.type)
  let list = data
    .map((c, i) => ({ c, i }))
    .sort((a, b) => (Number(a.c.orderNum) || 0) - (Number(b.c.orderNum) || 0) || a.i - b.i)
    .map(({ c }) => ({ label: c.label, prop: c.prop, checked: !c.hidden, orderNum: Number(c.orderNum) || 0 }))
  if (stored) {
    const position = (prop: string) => {
      const i = stored.findIndex((s) => s.prop === prop)
      return i < 0 ? Number.MAX_SAFE_INTEGER : i
    }
    list = list
      .map((e, i) => ({ e, i }))
      .sort((a, b) => position(a.e.prop) - position(b.e.prop) || a.i - b.i)
      .map(({ e }) => {
        const s = stored.find((x) => x.prop === e.prop)
        return s ? { ...e, checked: !!s.checked } : e
      })
  }
  return list.map((e, i) => ({ ...e, orderNum: i }))
}
