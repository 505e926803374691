// Trees from flat lists: records ordered by `orderNum` and hung under their parent by `parentId`.
// Menus, dictionaries, tree tables and tree selects all build their trees here.

export type SortDirection = 'asc' | 'desc'

export interface TreeOptions {
  /** Order of siblings by `orderNum` (default "asc"); equal numbers keep the list's order. */
  direction?: SortDirection | string | null
  idKey?: string
  parentKey?: string
  childrenKey?: string
  orderKey?: string
}

type TreeRecord = Record<string, any>

function orderOf(value: unknown): number {
  const n = Number(value)
  return Number.isFinite(n) ? n : 0
}

/** The records sorted by `orderNum` in the direction, stable; missing or odd numbers count as 0. */
export function sortByOrder<T extends TreeRecord>(list: readonly T[], options: TreeOptions = {}): T[] {
  const key = options.orderKey ?? 'orderNum'
  const sign = String(options.direction ?? 'asc').toLowerCase().startsWith('desc') ? -1 : 1
  return list
    .map((e, i) => ({ e, i }))
    .sort((a, b) => sign * (orderOf(a.e[key]) - orderOf(b.e[key])) || a.i - b.i)
    .map((x) => x.e)
}

/**
 * Hangs each record under the record whose id equals its parent id, siblings in `orderNum` order.
 * A record whose parent is missing (or is itself) becomes a root, and so does the first record of
 * a parent cycle, so no record is ever lost. The records themselves become the nodes: each gets a
 * fresh `children` list (empty for leaves). Entries that are not records are skipped.
 */
export function buildTree<T extends TreeRecord>(list: readonly T[], options: TreeOptions = {}): T[] {
  const idKey = options.idKey ?? 'id'
  const parentKey = options.parentKey ?? 'parentId'
  const childrenKey = options.childrenKey ?? 'children'
  const records = (Array.isArray(list) ? list : []).filter((e): e is T => !!e && typeof e === 'object')
  const sorted = sortByOrder(records, options)

  const byId = new Map<unknown, T>()
  for (const e of sorted) {
    ;(e as TreeRecord)[childrenKey] = []
    if (!byId.has(e[idKey])) byId.set(e[idKey], e)
  }

  const parentOf = new Map<T, T>()
  const roots: T[] = []
  for (const e of sorted) {
    const pid = e[parentKey]
    const parent = pid === undefined || pid === null ? undefined : byId.get(pid)
    if (parent && parent !== e) {
      parent[childrenKey].push(e)
      parentOf.set(e, parent)
    } else {
      roots.push(e)
    }
  }

  // Records caught in a parent cycle are reachable from no root: lift the first one of each cycle.
  // (Walked with a list, not by recursion: a server's chain of records may be deeper than the stack.)
  const reached = new Set<T>()
  const mark = (start: T) => {
    const todo = [start]
    while (todo.length) {
      const e = todo.pop()!
      if (reached.has(e)) continue
      reached.add(e)
      for (const c of e[childrenKey] as T[]) todo.push(c)
    }
  }
  roots.forEach(mark)
  for (const e of sorted) {
    if (reached.has(e)) continue
    // Climb until a record repeats: that one sits on the cycle.
    const path = new Set<T>()
    let node = e
    while (!path.has(node)) {
      path.add(node)
      node = parentOf.get(node)!
    }
    const siblings = parentOf.get(node)![childrenKey] as T[]
    siblings.splice(siblings.indexOf(node), 1)
    parentOf.delete(node)
    roots.push(node)
    mark(node)
  }
  return roots
}

/** Every node of a tree, depth first, parents before their children. */
export function flattenTree<T extends TreeRecord>(tree: readonly T[], childrenKey = 'children'): T[] {
  const out: T[] = []
  // Next nodes to visit, last first, so that the order is depth first without recursion.
  const todo: T[] = [...(tree ?? [])].reverse()
  while (todo.length) {
    const n = todo.pop()!
    out.push(n)
    const children = n?.[childrenKey]
    if (Array.isArray(children)) for (let i = children.length - 1; i >= 0; i--) todo.push(children[i])
  }
  return out
}
