// What pages use of the dictionary module: `const { dict } = useDict()`, then `dict.get('itemType')`
// for choice lists and `dict.find('itemType', value)` for labels.
import { useDictStore } from './store/dict'

export { useDictStore, dictTree, type DictItem, type DictData } from './store/dict'

export function useDict() {
  return { dict: useDictStore() }
}
