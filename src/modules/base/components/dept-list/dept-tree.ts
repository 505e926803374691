// The department tree's rules, apart from the widgets: building, selection, drag limits, the order
// save and the names shown in messages.
import { buildTree } from '/@/utils/tree'

export interface Dept {
  id: number
  name: string
  parentId?: number | null
  orderNum?: number
  parentName?: string | null
  children?: Dept[]
  [field: string]: any
}

/** A node of anything tree-shaped that carries an id: the tree's own records or the widget's nodes. */
export interface IdNode {
  id: number
  children?: IdNode[]
}

/** The flat list as a tree: siblings by `orderNum` ascending, records without a listed parent as roots. */
export function deptTree(list: unknown): Dept[] {
  return buildTree(Array.isArray(list) ? (list as Dept[]) : [])
}

/** The department's own id first, then every descendant's, depth first. */
export function subtreeIds(dept: Dept): number[] {
  const ids: number[] = [dept.id]
  for (const child of dept.children ?? []) ids.push(...subtreeIds(child))
  return ids
}

export function findDept(tree: Dept[], id: unknown): Dept | undefined {
  for (const dept of tree) {
    if (dept.id === id) return dept
    const found = findDept(dept.children ?? [], id)
    if (found) return found
  }
  return undefined
}

/** Depth of a department in the tree (roots are 1); 0 when it is not in the tree. */
export function depthOf(tree: Dept[], id: unknown, level = 1): number {
  for (const dept of tree) {
    if (dept.id === id) return level
    const below = depthOf(dept.children ?? [], id, level + 1)
    if (below) return below
  }
  return 0
}

/**
 * The department to select after the tree was loaded: the selected one as it now stands, or the
 * first root when nothing was selected or the selected one is gone (deleted with an ancestor,
 * moved away by someone else ...). `kept` tells whether the old selection survived.
 */
export function selectionAfterLoad(tree: Dept[], selectedId: unknown): { dept?: Dept; kept: boolean } {
  const found = selectedId === undefined || selectedId === null ? undefined : findDept(tree, selectedId)
  return found ? { dept: found, kept: true } : { dept: tree[0], kept: false }
}

/** Roots stay where they are. */
export function canDrag(dept: Pick<Dept, 'parentId'>): boolean {
  return dept.parentId !== undefined && dept.parentId !== null
}

/** Nothing goes onto, before or after a root. */
export function canDrop(target: Pick<Dept, 'parentId'>): boolean {
  return canDrag(target)
}

export interface OrderEntry {
  id: number
  parentId: number | null
  orderNum: number
}

/**
 * The order to save: a pre-order walk from the roots, each node numbered by one running counter
 * over the whole tree, roots with parent null and every other node with the one it hangs under.
 */
export function orderPayload(roots: IdNode[]): OrderEntry[] {
  const out: OrderEntry[] = []
  const walk = (nodes: IdNode[], parentId: number | null) => {
    for (const node of nodes) {
      out.push({ id: node.id, parentId, orderNum: out.length })
      walk(node.children ?? [], node.id)
    }
  }
  walk(roots, null)
  return out
}

/** The parent's name for the transfer message: the server's, else the parent's name in the tree. */
export function parentNameOf(dept: Dept, tree: Dept[]): string {
  if (dept.parentName) return String(dept.parentName)
  return findDept(tree, dept.parentId)?.name ?? ''
}
