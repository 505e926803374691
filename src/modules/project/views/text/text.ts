// The project text page's own rules: which language a machine translation targets, which rows it
// fills, the JSON shape check of a changed row, and which rows one batch save sends.
import { toRaw } from 'vue'
import { cloneDeep } from 'lodash-es'
import { t } from '/#/i18n'
import { PROJECT_LANGUAGES, REFERENCE_LANGUAGE, type LanguageEntry } from '../../utils/languages'

/** A text as the page holds it: the server's fields plus the change mark `flag`. */
export interface TextRow {
  id: number | string
  name?: string | null
  status?: number
  level?: number
  flag?: boolean
  [field: string]: unknown
}

export const STATUS_UNVERIFIED = 10
export const STATUS_VERIFIED = 100

export const STATUS_OPTIONS = [
  { value: STATUS_UNVERIFIED, label: '未校验' },
  { value: STATUS_VERIFIED, label: '已校验' },
]

export const LEVEL_OPTIONS = [
  { value: 10, label: '优先级低' },
  { value: 100, label: '优先级高' },
]

export const TRANSLATION_STATES = [
  { value: 'YES', label: '已翻译' },
  { value: 'NO', label: '未翻译' },
]

/** The one target of a translation: the chosen languages besides simplified Chinese, which must
 * be exactly one; otherwise the message that says why not. */
export function translationTarget(chosen: readonly LanguageEntry[]): { target: LanguageEntry } | { error: string } {
  const targets = chosen.filter((e) => e.value !== REFERENCE_LANGUAGE)
  if (targets.length === 0) return { error: t('请选择翻译语言') }
  if (targets.length > 1) return { error: t('只能选择一个翻译语言，当前需要翻译的语言是:') + targets.map((e) => e.label).join(' 、') }
  return { target: targets[0] }
}

export interface TranslationRequest {
  /** The rows the entries came from, in the entries' order. */
  rows: TextRow[]
  data: Record<string, unknown>[]
}

/** A row is translated when its text in the target language is exactly null or empty; a row
 * without the field, or with blanks only, is left alone. */
export function needsTranslation(row: TextRow, code: string): boolean {
  return Object.prototype.hasOwnProperty.call(row, code) && (row[code] === null || row[code] === '')
}

/** The entries to send for a target language, from the page's rows in table order. */
export function translationRequest(rows: readonly TextRow[], code: string): TranslationRequest {
  const sent = rows.filter((r) => needsTranslation(r, code))
  return {
    rows: sent,
    data: sent.map((r) => ({ id: r.id, name: r.name, zhCN: r.zhCN, [code]: r[code] })),
  }
}

export interface TranslationOutcome {
  /** Rows that received a text. */
  written: number
  /** Entries for which the reply held no usable text. */
  missing: number
  /** The reply was not a list at all. */
  malformed: boolean
}

/**
 * Writes the n-th reply element's text into the row of the n-th entry: the row is marked changed
 * and unverified, an empty text too. An element without a text (a short reply, a wrong shape, an
 * element that names another row), and a row the operator has filled in the meantime, are left as
 * they are.
 */
export function applyTranslations(sent: readonly TextRow[], reply: unknown, code: string): TranslationOutcome {
  if (!Array.isArray(reply)) return { written: 0, missing: sent.length, malformed: true }
  let written = 0
  sent.forEach((row, i) => {
    const el = reply[i]
    const text = el && typeof el === 'object' ? (el as Record<string, unknown>)[code] : undefined
    const id = el && typeof el === 'object' ? (el as Record<string, unknown>).id : undefined
    if (typeof text !== 'string') return
    if (id !== undefined && id !== null && String(id) !== String(row.id)) return
    if (!needsTranslation(row, code)) return
    row[code] = text
    row.flag = true
    row.status = STATUS_UNVERIFIED
    written++
  })
  return { written, missing: sent.length - written, malformed: false }
}

function looksLikeJson(text: string): boolean {
  return (text.startsWith('{') && text.endsWith('}')) || (text.startsWith('[') && text.endsWith(']'))
}

/** The message for the first language of the row whose text looks like JSON (braces or brackets
 * around it, blanks aside) but does not parse; undefined when the row passes. */
export function jsonShapeError(row: TextRow): string | undefined {
  for (const code of PROJECT_LANGUAGES) {
    const value = row[code]
    if (typeof value !== 'string' || value === '') continue
    const text = value.trim()
    if (!looksLikeJson(text)) continue
    try {
      JSON.parse(text)
    } catch {
      const name = row.name === undefined || row.name === null || row.name === '' ? row.id : row.name
      return t('「{name}」的 {label} 字段 JSON 格式不合法', { name: String(name), label: code })
    }
  }
  return undefined
}

/** The rows of the page that were changed and not saved, in table order. */
export function changedRows(rows: readonly TextRow[]): TextRow[] {
  return rows.filter((r) => r && r.flag === true)
}

/** What one row looked like when it was sent, to tell later whether it changed again. */
function fingerprint(row: TextRow): string {
  const { flag: _flag, editor: _editor, ...fields } = toRaw(row)
  return JSON.stringify(fields)
}

export interface BatchSave {
  list: Record<string, unknown>[]
  /** Clears the change mark of every sent row that was not changed again while the save ran. */
  settle: () => void
}

/** The batch of changed rows, each a copy with the saving operator as its editor. */
export function batchSave(rows: readonly TextRow[], editor: unknown): BatchSave {
  const sent = changedRows(rows)
  const prints = sent.map(fingerprint)
  return {
    list: sent.map((r) => ({ ...cloneDeep(toRaw(r)), editor })),
    settle: () =>
      sent.forEach((r, i) => {
        if (fingerprint(r) === prints[i]) r.flag = false
      }),
  }
}
