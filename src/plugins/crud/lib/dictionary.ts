// Where the library finds a dictionary by its type key (a search field whose options are a
// dictionary). The console's dictionary store registers itself here; until then a key has no
// options.
import { isRef, type Ref } from 'vue'

export type DictionarySource = (key: string) => Ref<any[]> | any[] | undefined

let source: DictionarySource | undefined

export function setDictionarySource(fn: DictionarySource | undefined): void {
  source = fn
}

/** The dictionary's items as a live list when the source gives one (a reactive value), else a list. */
export function dictionaryItems(key: string): Ref<any[]> | any[] {
  const out = source?.(key)
  if (isRef(out) || Array.isArray(out)) return out
  return []
}
