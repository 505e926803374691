// One message group: the texts that one module or plugin brings, as rows of
// [simplified-Chinese key, English, traditional Chinese]. Keeping the three texts on one row
// makes it impossible for a locale to miss a key of its group.

export type Locale = 'zh-cn' | 'zh-tw' | 'en'

export const LOCALE_VALUES: readonly Locale[] = ['zh-cn', 'zh-tw', 'en']

export type MessageRow = readonly [key: string, en: string, zhTw: string]

export type LocaleMessages = Record<string, string>

export type MessageTable = Record<Locale, LocaleMessages>

export interface MessageGroup {
  /** The module or plugin the texts belong to. */
  name: string
  rows: readonly MessageRow[]
}

export function defineGroup(name: string, rows: readonly MessageRow[]): MessageGroup {
  return { name, rows }
}

/** The group as one object per locale; in "zh-cn" every message is its key. */
export function groupTable(group: MessageGroup): MessageTable {
  const table: MessageTable = { 'zh-cn': {}, 'zh-tw': {}, en: {} }
  for (const [key, en, zhTw] of group.rows) {
    table['zh-cn'][key] = key
    table['zh-tw'][key] = zhTw
    table.en[key] = en
  }
  return table
}

/** Merges the groups in order; for a key that two groups share the later group's text wins. */
export function mergeGroups(groups: readonly MessageGroup[]): MessageTable {
  const merged: MessageTable = { 'zh-cn': {}, 'zh-tw': {}, en: {} }
  for (const group of groups) {
    const table = groupTable(group)
    for (const locale of LOCALE_VALUES) Object.assign(merged[locale], table[locale])
  }
  return merged
}
