// Address lists of the domain maps: one entry per line, "label::address". The label is the text
// before the first "::" (the whole line without one), the address the text up to the next "::" or
// the line's end. Nothing is trimmed, and the stored text is never rewritten.
import { isHttpUrl } from '/$/base/router/views'

export const SEPARATOR = '::'

export interface AddressEntry {
  label: string
  /** Undefined for a line without "::". */
  address?: string
}

/** The entries of an address list, empty lines included; null for an empty field. */
export function parseAddressList(value: unknown): AddressEntry[] | null {
  if (value === undefined || value === null || value === '') return null
  return String(value)
    .split('\n')
    .map((line) => {
      const at = line.indexOf(SEPARATOR)
      if (at < 0) return { label: line }
      const rest = line.slice(at + SEPARATOR.length)
      const end = rest.indexOf(SEPARATOR)
      return { label: line.slice(0, at), address: end < 0 ? rest : rest.slice(0, end) }
    })
}

/** The address a link may lead to: an absolute http(s) address only (no scripts, no files, no
 * paths inside the console itself). */
export function linkTarget(address: string | undefined): string | undefined {
  return isHttpUrl(address) ? address : undefined
}
