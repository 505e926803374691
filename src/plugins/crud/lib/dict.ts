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

/** The option whose value equals the piece strictly, searching children too; with `allLevels` its
 * label is joined with its ancestors' labels by " / ". */
export function findOption(options: readonly DictOption[], piece: unknown, allLevels: boolean): DictOption | undefined {
  const walk = (list: readonly DictOption[], labels: unknown[]): DictOption | undefined => {
    for (const o of list ?? []) {
      if (!o || typeof o !== 'object') continue
      const path = [...labels, o.label]
      if (o.value === piece) return allLevels ? { ...o, label: path.join(' / ') } : { ...o }
      if (Array.isArray(o.children)) {
        const found = walk(o.children, path)
        if (found) return found
      }
    }
    return undefined
  }
  return walk(Array.isArray(options) ? options : [], [])
}

export interface LookupOptions {
  separator?: string
  allLevels?: boolean
  /** Colours by option index for options without one. */
  colors?: readonly string[]
}

/** The option of every piece of the value; a piece without option stands for itself. */
export function lookupOptions(value: unknown, options: readonly DictOption[], o: LookupOptions = {}): DictOption[] {
  const list = Array.isArray(options) ? options : []
  const colored = o.colors?.length ? list.map((opt, i) => (opt && !opt.color && o.colors![i] ? { ...opt, color: o.colors![i] } : opt)) : list
  return valuePieces(value, o.separator ?? ',').map(
    (piece) => findOption(colored, piece, o.allLevels ?? false) ?? { label: piece, value: piece },
  )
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
