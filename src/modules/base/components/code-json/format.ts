/** The text a JSON value is shown as: a text as it is, an object or a list as JSON indented by four
 * blanks, anything else nothing. */
export function codeText(value: unknown): string {
  if (typeof value === 'string') return value
  if (value !== null && typeof value === 'object') {
    try {
      return JSON.stringify(value, null, 4) ?? ''
    } catch {
      // A value with a cycle cannot be written as JSON.
      return ''
    }
  }
  return ''
}
