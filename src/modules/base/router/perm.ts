// The permission test: a permission is granted when one of the user's permission strings contains
// it. This gates what the console shows; the server decides what a user may actually do.

export type PermValue = string | { or?: unknown[]; and?: unknown[] } | boolean | null | undefined | unknown

function grantedOne(value: unknown, perms: readonly string[]): boolean {
  if (typeof value === 'string') {
    const want = value.replace(/\s/g, '')
    if (!want) return false
    return perms.some((p) => typeof p === 'string' && p.includes(want))
  }
  return Boolean(value)
}

/** `checkPerm` against an explicit list of permission strings. */
export function checkPermIn(value: PermValue, perms: readonly string[]): boolean {
  if (!value) return false
  if (typeof value === 'object') {
    const v = value as { or?: unknown[]; and?: unknown[] }
    if (Array.isArray(v.or)) return v.or.some((x) => grantedOne(x, perms))
    if (Array.isArray(v.and)) return v.and.every((x) => grantedOne(x, perms))
  }
  return grantedOne(value, perms)
}
