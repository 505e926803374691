// The dictionaries the project pages show: "language" (project languages), "itemType" (project
// types) and "jsonItemType" (JSON document types), as live lists of {label, value}. They come from
// the console's dictionary store, which serves the CRUD library's dictionary source. A console
// without that store (the dictionary module switched off) still gets them: the module then reads
// the three dictionaries' records itself, once there is a session to read them with.
import { computed, shallowRef, unref, type ComputedRef } from 'vue'
import { dictionaryItems, hasDictionarySource } from '/#/crud'
import { service } from '/@/service'
import { buildTree } from '/@/utils/tree'

export const PROJECT_DICTIONARIES = ['language', 'itemType', 'jsonItemType'] as const
export type ProjectDictionary = (typeof PROJECT_DICTIONARIES)[number]

export interface DictItem {
  label: string
  value: any
  [key: string]: any
}

const own = shallowRef<Partial<Record<ProjectDictionary, DictItem[]>>>({})
let loading: Promise<void> | undefined
let loaded = false

const isBlank = (v: unknown) => v === undefined || v === null || v === ''

/** The top-level items of each project dictionary, ascending by `orderNum`, from dictionary
 * records: the value is the item's own, or its id when it has none. */
export function itemsByKey(types: unknown, items: unknown): Partial<Record<ProjectDictionary, DictItem[]>> {
  const typeList = Array.isArray(types) ? types : []
  const itemList = Array.isArray(items) ? items.filter((i) => !!i && typeof i === 'object') : []
  const out: Partial<Record<ProjectDictionary, DictItem[]>> = {}
  for (const key of PROJECT_DICTIONARIES) {
    const type = typeList.find((t) => t && typeof t === 'object' && t.key === key)
    const mine = type ? itemList.filter((i) => String(i.typeId) === String(type.id)) : []
    out[key] = buildTree(mine.map((i) => ({ ...i, label: String(i.name ?? ''), value: isBlank(i.value) ? i.id : i.value })))
  }
  return out
}

function loadOwn(): void {
  if (loaded || loading) return
  loading = (async () => {
    try {
      const [types, items] = await Promise.all([service.dict.type.list(), service.dict.info.list()])
      own.value = itemsByKey(types, items)
      loaded = true
    } catch {
      // No session yet, or no access: the next page that asks tries again.
    } finally {
      loading = undefined
    }
  })()
}

/** The top-level items of a dictionary; empty until the dictionary is there. */
export function dictList(key: ProjectDictionary): ComputedRef<DictItem[]> {
  if (!hasDictionarySource()) loadOwn()
  return computed(() => {
    const list = hasDictionarySource() ? unref(dictionaryItems(key)) : own.value[key]
    return Array.isArray(list) ? list.filter((i): i is DictItem => !!i && typeof i === 'object') : []
  })
}

/** Forgets the dictionaries read without the store (for tests). */
export function resetOwnDictionaries(): void {
  own.value = {}
  loaded = false
  loading = undefined
}
