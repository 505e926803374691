/** The shown text of a value: a text as it is, an object or list as JSON indented by 4; anything
 * else shows nothing new (undefined). */
export function previewText(value: unknown): string | undefined {
  if (typeof value === 'string') return value
  if (value !== null && typeof value === 'object') return JSON.stringify(value, null, 4)
  return undefined
}
