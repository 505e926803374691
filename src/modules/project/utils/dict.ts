// The dictionaries the project pages show: "language" (project languages), "itemType" (project
// types) and "jsonItemType" (JSON document types), as live lists of {label, value} from the
// console's dictionary store (served through the CRUD library's dictionary source).
import { computed, unref, type ComputedRef } from 'vue'
import { dictionaryItems } from '/#/crud'

export type ProjectDictionary = 'language' | 'itemType' | 'jsonItemType'

export interface DictItem {
  label: string
  value: any
  [key: string]: any
}

/** The top-level items of a dictionary; empty until the dictionary is there. */
export function dictList(key: ProjectDictionary): ComputedRef<DictItem[]> {
  return computed(() => {
    const list = unref(dictionaryItems(key))
    return Array.isArray(list) ? list.filter((i): i is DictItem => !!i && typeof i === 'object') : []
  })
}
