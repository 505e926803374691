// The permission strings the console knows, from the service tree, as a cascader tree; and the
// conversion between a menu's "perms" text and the cascader's paths.

export interface PermOption {
  label: string
  value: string
  children?: PermOption[]
}

const isRecord = (v: unknown): v is Record<string, unknown> => !!v && typeof v === 'object' && !Array.isArray(v)

/** Every value of every permission map in the tree, in the tree's order; a node with a map is not
 * walked into, a node without one is. */
export function servicePermissions(root: unknown): string[] {
  const out: string[] = []
  const seen = new Set<unknown>()
  const walk = (node: unknown) => {
    if (!isRecord(node) || seen.has(node)) return
    seen.add(node)
    if (isRecord(node.permission)) {
      for (const v of Object.values(node.permission)) if (typeof v === 'string' && v) out.push(v)
      return
    }
    for (const [key, child] of Object.entries(node)) if (!key.startsWith('_')) walk(child)
  }
  walk(root)
  return out
}

/** The strings split at ":" into a tree: one node per segment, shared prefixes share nodes in the
 * order first seen, the last segment a leaf. */
export function permTree(perms: readonly string[]): PermOption[] {
  const roots: PermOption[] = []
  for (const perm of perms) {
    let level = roots
    const parts = perm.split(':')
    parts.forEach((part, i) => {
      let node = level.find((n) => n.value === part)
      if (!node) {
        node = { label: part, value: part }
        level.push(node)
      }
      if (i < parts.length - 1) level = node.children ??= []
    })
  }
  return roots
}

/** A "perms" text as cascader paths: split at ",", each string at ":". */
export function toPaths(value: unknown): string[][] {
  if (typeof value !== 'string' || !value) return []
  return value
    .split(',')
    .map((s) => s.trim())
    .filter(Boolean)
    .map((s) => s.split(':'))
}

/** Cascader paths as a "perms" text: each joined by ":", all by ",". */
export function fromPaths(paths: unknown): string {
  return (Array.isArray(paths) ? paths : []).map((p) => (Array.isArray(p) ? p.join(':') : String(p))).join(',')
}
