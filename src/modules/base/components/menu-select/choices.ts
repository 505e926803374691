// The parent choices of a menu record: the menus that may hold a record of a given type, as a tree
// of true roots, so a record can never be placed under itself or one of its descendants.
import { buildTree } from '/@/utils/tree'

export interface MenuLike {
  id: number | string
  parentId?: number | string | null
  type?: number | string | null
  name?: string | null
  orderNum?: number | null
  [key: string]: unknown
}

export type MenuChoice = MenuLike & { children: MenuChoice[] }

const isEmpty = (v: unknown) => v === undefined || v === null || v === ''

/** Whether a menu of type `parentType` may hold a record of type `type`: a directory only under a
 * directory, a menu or permission under any lower type. */
export function fitsUnder(parentType: unknown, type: number): boolean {
  const p = Number(parentType)
  if (!Number.isFinite(p)) return false
  return type === 0 ? p === 0 : p < type
}

/**
 * The choices for a record of `type` (the record `currentId` left out): the fitting menus built
 * into a tree (ascending `orderNum`, by `parentId`), of which only the roots without a parent id
 * remain. A menu whose parent was left out goes with its whole subtree, which is what keeps the
 * edited record's descendants out.
 */
export function parentChoices(list: readonly MenuLike[] | null | undefined, type: unknown, currentId?: unknown): MenuChoice[] {
  const t = Number(type)
  const want = Number.isFinite(t) ? t : 1
  const fits = (Array.isArray(list) ? list : []).filter(
    (m) => !!m && typeof m === 'object' && (isEmpty(currentId) || String(m.id) !== String(currentId)) && fitsUnder(m.type, want),
  )
  const tree = buildTree(fits.map((m) => ({ ...m })) as MenuLike[]) as MenuChoice[]
  return tree.filter((n) => isEmpty(n.parentId))
}

/** The parent id as sent: a number, or null for no parent (never 0 for an empty choice). */
export function toParentId(value: unknown): number | null {
  if (isEmpty(value)) return null
  const n = Number(value)
  return Number.isFinite(n) ? n : null
}
