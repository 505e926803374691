import type { LanguageEntry } from '../../utils/languages'

export interface TextLanguagesProps {
  /** The text: a plain object whose language fields the boxes edit. */
  row: Record<string, any>
  /** The chosen languages, in the order their lines are shown. */
  languages: readonly LanguageEntry[]
}
