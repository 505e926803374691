// Values shown through a list of options (dictionary columns and `cl-dict`): the value taken
// apart, each piece looked up among the options and their children, and drawn as tags.
import { h, type VNode } from 'vue'
import { ElTag } from 'element-plus'

export interface DictOption {
  label?: any
  value?: any
  type?: string
  color?: string
  size?: string
  effect?: string
  round?: boolean
  hit?: boolean
  closable?: boolean
  children?: DictOption[]
  [key: string]: any
}

/** The pieces of a value: a list as it is, a text split at the separator (an empty separator keeps
 * it whole), anything else as one value; empty pieces are dropped. */
export function valuePieces(value: unknown, separator = ','): unknown[] {
  let list: unknown[]
  if (Array.isArray(value)) list = value
  else if (typeof value === 'string') list = separator === '' ? [value] : value.split(separator)
  else list = [value]
  return list.filter((v) => v !== undefined && v !== null && v !== '')
}

export interface LookupOptions {
  separator?: string
  allLevels?: boolean
  /** Colours by option index for top-level options without one. */
  colors?: readonly string[]
}

/** Every option by its value, the list walked depth first (an option, then its children, then its
 * next sibling): the first option of a value wins, and values match strictly (NaN matches nothing).
 * With `allLevels` an option's label is joined with its ancestors' labels by " / ". */
function optionsByValue(options: readonly DictOption[], o: LookupOptions): Map<unknown, DictOption> {
  const map = new Map<unknown, DictOption>()
  const walk = (list: readonly DictOption[], labels: unknown[], top: boolean) => {
    list.forEach((opt, i) => {
      if (!opt || typeof opt !== 'object') return
      const path = [...labels, opt.label]
      if (!map.has(opt.value) && !Number.isNaN(opt.value)) {
        const color = top && !opt.color && o.colors?.[i] ? { color: o.colors[i] } : undefined
        map.set(opt.value, { ...opt, ...color, ...(o.allLevels ? { label: path.join(' / ') } : undefined) })
      }
      if (Array.isArray(opt.children)) walk(opt.children, path, false)
    })
  }
  walk(Array.isArray(options) ? options : [], [], true)
  return map
}

/** Finds the options of a value's pieces; see `dictLookup`. */
export type DictLookup = (value: unknown, copies?: boolean) => DictOption[]

/** The option of every piece of a value (see `valuePieces`) among one list of options; a piece
 * without option stands for itself. The list is walked once, on the first call. The options as
 * found are shared between calls (tags only read them); `copies` hands out copies instead, for
 * code that may change what it receives. A table column uses one per drawing of its cells. */
export function dictLookup(options: readonly DictOption[], o: LookupOptions = {}): DictLookup {
  let byValue: Map<unknown, DictOption> | undefined
  const separator = o.separator ?? ','
  return (value, copies = false) =>
    valuePieces(value, separator).map((piece) => {
      const found = (byValue ??= optionsByValue(options, o)).get(piece)
      if (!found) return { label: piece, value: piece }
      return copies ? { ...found } : found
    })
}

/** The option of one value (a copy), or undefined; with `allLevels` labelled with its ancestors. */
export function findOption(options: readonly DictOption[], value: unknown, allLevels: boolean): DictOption | undefined {
  const found = optionsByValue(options, { allLevels }).get(value)
  return found && { ...found }
}

/** The found options as tags, 2 pixels apart, without animation (effect "dark" unless given). */
export function tagNodes(found: readonly DictOption[], borderless: 'always' | 'colored' = 'always'): VNode[] {
  return found.map((o, i) =>
    h(
      ElTag,
      {
        key: i,
        type: o.type as any,
        color: o.color,
        size: o.size as any,
        effect: (o.effect ?? 'dark') as any,
        round: o.round,
        hit: o.hit,
        closable: o.closable,
        disableTransitions: true,
        style: { margin: '2px', ...(borderless === 'always' || o.color ? { border: 'none' } : {}) },
      },
      () => String(o.label ?? ''),
    ),
  )
}
