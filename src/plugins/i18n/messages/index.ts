// The interface message table: one object per locale, keyed by the simplified-Chinese text.
// Each module and plugin keeps its texts beside its code in `texts.ts` (default export: a group made
// with `defineGroup` of `/@/utils/texts`). The groups are merged in a fixed order; a later group's
// text wins for a shared key (the editor-preview group's "关闭" is "Close", the view group's
// "保存成功" "Save successfully"). Groups not named in the order follow it alphabetically.
import { mergeGroups, type MessageGroup, type MessageTable } from '/@/utils/texts'
import pages from './pages'

const MERGE_ORDER = [
  'base', 'demo', 'dict', 'helper', 'recycle', 'task', 'space', 'user',
  'crud', 'editor-wang', 'dev-tools', 'editor-preview', 'excel', 'theme', 'view', 'upload',
]

type TextSources = Record<string, { default: MessageGroup }>

/** The groups of the found `texts.ts` files, in merge order. */
export function orderGroups(sources: TextSources): MessageGroup[] {
  const groups = Object.values(sources).map((m) => m.default)
  const rank = (g: MessageGroup) => {
    const i = MERGE_ORDER.indexOf(g.name)
    return i < 0 ? MERGE_ORDER.length : i
  }
  return groups.sort((a, b) => rank(a) - rank(b) || a.name.localeCompare(b.name))
}

export const moduleGroups: readonly MessageGroup[] = orderGroups(
  import.meta.glob(['/src/modules/*/texts.ts', '/src/plugins/*/texts.ts'], { eager: true }) as TextSources,
)

/** Every group in merge order; the page texts come last and share no key with the others. */
export const messageGroups: readonly MessageGroup[] = [...moduleGroups, pages]

/** The whole table the engine uses. */
export const messages: MessageTable = mergeGroups(messageGroups)

/** The module and plugin groups alone. */
export const moduleMessages: MessageTable = mergeGroups(moduleGroups)

export * from '/@/utils/texts'
