// Project languages: their codes, their labels from the "language" dictionary, the languages a
// signed-in operator is offered and the choice of languages kept on this machine.
import { PROJECT_LANGUAGES, type ProjectLanguage } from '/@/service/catalogue'

export { PROJECT_LANGUAGES, type ProjectLanguage }

/** Local storage key of the operator's last choice of languages (one for all projects). */
export const LANGUAGE_KEY = '__language__'

export const REFERENCE_LANGUAGE = 'zhCN'

export interface LanguageEntry {
  value: string
  label: string
  disabled?: boolean
}

/** Simplified Chinese: always chosen, always first, never deselected. */
export const REFERENCE_ENTRY: Readonly<LanguageEntry> = Object.freeze({ value: REFERENCE_LANGUAGE, label: '中文简体', disabled: true })

const KNOWN = new Set<string>(PROJECT_LANGUAGES)

/** One of the twelve codes: only those are fields of a text or a document. */
export function isLanguageCode(code: unknown): code is ProjectLanguage {
  return typeof code === 'string' && KNOWN.has(code)
}

/** A list of codes from a stored value: a list, or a JSON text of one; anything else is empty. */
export function codeList(value: unknown): string[] {
  let list = value
  if (typeof list === 'string') {
    try {
      list = JSON.parse(list)
    } catch {
      return []
    }
  }
  return Array.isArray(list) ? list.filter((c): c is string => typeof c === 'string') : []
}

/** Code → label, from the items of the "language" dictionary (value = code, label = name). */
export function languageLabels(items: readonly unknown[] | undefined): Map<string, string> {
  const out = new Map<string, string>()
  for (const item of items ?? []) {
    if (!item || typeof item !== 'object') continue
    const { value, label, name } = item as Record<string, unknown>
    if (typeof value !== 'string' || out.has(value)) continue
    out.set(value, String(label ?? name ?? value))
  }
  return out
}

/** The label of a code; a code the dictionary lacks is shown as itself. */
export function labelOf(code: string, labels: ReadonlyMap<string, string>): string {
  if (code === REFERENCE_LANGUAGE) return REFERENCE_ENTRY.label
  return labels.get(code) ?? code
}

export function entryOf(code: string, labels: ReadonlyMap<string, string>): LanguageEntry {
  return code === REFERENCE_LANGUAGE ? { ...REFERENCE_ENTRY } : { value: code, label: labelOf(code, labels) }
}

function uniqueKnown(codes: readonly string[]): string[] {
  return [...new Set(codes.filter(isLanguageCode))]
}

/**
 * The languages the operator may choose: the signed-in user's own languages when the user name
 * carries them, else the project's. Simplified Chinese is always offered first, and disabled.
 */
export function offeredCodes(userLanguages: unknown, supported: unknown): string[] {
  const own = codeList(userLanguages)
  const base = Array.isArray(userLanguages) ? own : codeList(supported)
  return [REFERENCE_LANGUAGE, ...uniqueKnown(base).filter((c) => c !== REFERENCE_LANGUAGE)]
}

/**
 * The chosen languages after loading a project: simplified Chinese, then every stored choice the
 * project supports and the operator is offered, in stored order. A stored value that is not a
 * JSON list adds nothing.
 */
export function restoreChosen(stored: unknown, supported: unknown, offered: readonly string[]): string[] {
  let list: unknown = stored
  if (typeof list === 'string') {
    try {
      list = JSON.parse(list)
    } catch {
      list = []
    }
  }
  const supportedCodes = new Set(codeList(supported))
  const out = [REFERENCE_LANGUAGE]
  if (!Array.isArray(list)) return out
  for (const e of list) {
    const code = e && typeof e === 'object' ? (e as Record<string, unknown>).value : undefined
    if (typeof code !== 'string' || code === REFERENCE_LANGUAGE || out.includes(code)) continue
    if (supportedCodes.has(code) && offered.includes(code)) out.push(code)
  }
  return out
}

/** The chosen codes after the operator changed the selection: simplified Chinese first, then the
 * others in the order they were chosen. */
export function chosenFromSelection(selection: readonly unknown[]): string[] {
  return [REFERENCE_LANGUAGE, ...uniqueKnown(selection.filter((c): c is string => typeof c === 'string')).filter((c) => c !== REFERENCE_LANGUAGE)]
}

/** Simplified Chinese first, the other codes in their order (a document's languages). */
export function referenceFirst(codes: readonly string[]): string[] {
  return codes.includes(REFERENCE_LANGUAGE) ? [REFERENCE_LANGUAGE, ...codes.filter((c) => c !== REFERENCE_LANGUAGE)] : [...codes]
}
