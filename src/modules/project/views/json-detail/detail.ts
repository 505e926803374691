// A JSON document as its detail page edits it: items whose text exists once per language, the
// simplified Chinese list deciding how many there are. Lists that are short, missing or odd show
// empty fields; only what the operator types changes the document, everything else goes back to
// the server as it came.
import { codeList, isLanguageCode, referenceFirst, REFERENCE_LANGUAGE } from '../../utils/languages'

export type JsonDocument = Record<string, any> & { supportedLanguages?: unknown }

/** The document with its languages as a list, simplified Chinese first; a document without
 * languages (null or no field) keeps that, so that the save sends it back as it came. */
export function normalizeDocument(reply: unknown): JsonDocument | undefined {
  if (!reply || typeof reply !== 'object' || Array.isArray(reply)) return undefined
  const doc = { ...(reply as JsonDocument) }
  if (doc.supportedLanguages !== null && doc.supportedLanguages !== undefined) {
    doc.supportedLanguages = referenceFirst(codeList(doc.supportedLanguages))
  }
  return doc
}

/** The languages that get a line on each card, simplified Chinese first. */
export function lineCodes(doc: JsonDocument | undefined): string[] {
  return codeList(doc?.supportedLanguages).filter(isLanguageCode)
}

/** How many items (cards) the document has: the length of its simplified Chinese list. */
export function itemCount(doc: JsonDocument | undefined): number {
  const list = doc?.[REFERENCE_LANGUAGE]
  return Array.isArray(list) ? list.length : 0
}

/** The text of item `i` in a language; empty where the list or the item is missing. */
export function itemText(doc: JsonDocument, code: string, i: number): string {
  const list = doc[code]
  const item = Array.isArray(list) ? list[i] : undefined
  const ctn = item && typeof item === 'object' ? item.ctn : undefined
  return typeof ctn === 'string' ? ctn : ctn === undefined || ctn === null ? '' : String(ctn)
}

/** Sets the text of item `i` in a language, making the list and the items up to it where missing
 * (an item's other members stay as they are). */
export function setItemText(doc: JsonDocument, code: string, i: number, text: string): void {
  if (!Array.isArray(doc[code])) doc[code] = []
  const list: unknown[] = doc[code]
  while (list.length <= i) list.push({ ctn: '' })
  const item = list[i]
  if (item && typeof item === 'object' && !Array.isArray(item)) (item as Record<string, unknown>).ctn = text
  else list[i] = { ctn: text }
}
