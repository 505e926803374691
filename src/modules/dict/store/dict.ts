// The console-wide cache of the server's dictionaries: per type key, the tree of that type's items.
// Filled at start and after sign-in (the module's token hook) and by the dictionary page.
import { defineStore } from 'pinia'
import { computed, reactive, toRaw, type ComputedRef } from 'vue'
import { findOption } from '/#/crud'
import { service } from '/@/service'
import { buildTree, sortByOrder, type SortDirection } from '/@/utils/tree'

/** A dictionary item as the store holds it: the server's record plus its label, value and children. */
export interface DictItem {
  id?: number
  typeId?: number
  name?: string
  orderNum?: number
  parentId?: number | null
  remark?: string
  label: string
  value: any
  children: DictItem[]
  [field: string]: any
}

export type DictData = Record<string, DictItem[]>

const isBlank = (v: unknown) => v === undefined || v === null || v === ''

/** One type's items from the reply as a tree: label from the name, the id as value when the value
 * is empty; siblings by `orderNum` descending. Anything but a list of records counts as no items. */
export function dictTree(records: unknown): DictItem[] {
  if (!Array.isArray(records)) return []
  const items = records
    .filter((r): r is Record<string, any> => !!r && typeof r === 'object')
    .map((r) => ({ ...r, label: r.name, value: isBlank(r.value) ? r.id : r.value }) as DictItem)
  return buildTree(items, { direction: 'desc' })
}

export const useDictStore = defineStore('dict', () => {
  const data = reactive<DictData>({})

  // The refresh each type's items came from: an older reply that arrives late never overwrites them.
  let issued = 0
  const appliedFrom = new Map<string, number>()

  const lists = new Map<string, ComputedRef<DictItem[]>>()

  /** The type's top-level items by `orderNum` (ascending unless "desc"), kept current. */
  function get(name: string, direction: SortDirection = 'asc'): ComputedRef<DictItem[]> {
    const key = `${direction}:${name}`
    let list = lists.get(key)
    if (!list) {
      list = computed(() => sortByOrder(data[name] ?? [], { direction }))
      lists.set(key, list)
    }
    return list
  }

  /**
   * The item of each given value (strict equality, depth first in `get`'s order), as a copy whose
   * label is its ancestors' labels and its own joined by " / "; undefined for a value without item.
   * Undefined values are skipped.
   */
  function find(name: string, value: unknown): (DictItem | undefined)[] {
    const values = Array.isArray(value) ? value : [value]
    const items = toRaw(get(name).value)
    return values.filter((v) => v !== undefined).map((v) => findOption(items, v, true) as DictItem | undefined)
  }

  /**
   * Asks the server for the given types (all types without a list) and replaces those types' items.
   * A type asked for but missing from the reply becomes empty. A failed request (or a reply that is
   * not a map of types) changes nothing; the promise always resolves with the map.
   */
  async function refresh(types?: (string | null | undefined)[]): Promise<DictData> {
    const asked = Array.isArray(types) ? types.filter((k): k is string => typeof k === 'string' && k !== '') : undefined
    const stamp = ++issued
    let reply: unknown
    try {
      reply = await service.dict.info.data(asked ? { types: asked } : {})
    } catch (err) {
      console.warn('[dict] refresh failed', err)
      return data
    }
    if (!reply || typeof reply !== 'object' || Array.isArray(reply)) {
      console.warn('[dict] a refresh reply that is not a map of types', reply)
      return data
    }
    const received = reply as Record<string, unknown>
    const keys = new Set([...(asked ?? []), ...Object.keys(received)])
    for (const key of keys) {
      if (key === '__proto__' || (appliedFrom.get(key) ?? 0) > stamp) continue
      appliedFrom.set(key, stamp)
      data[key] = dictTree(received[key])
    }
    return data
  }

  return { data, get, find, refresh }
})
