// For tests: the console's `t` as it reads in "zh-cn" (every message is its key, placeholders
// filled), whether or not the message table has been gathered.
export function t(key: string, values?: Record<string, unknown>): string {
  return values ? key.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole)) : key
}
