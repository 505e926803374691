// The menu editor's rules: the three record types, what a row may hold below it, the presets of a
// new child or permission entry, and where a menu's route leads.
export const MENU_TYPES = [
  { label: '目录', value: 0, type: 'warning' },
  { label: '菜单', value: 1, type: 'success' },
  { label: '权限', value: 2, type: 'danger' },
] as const

export interface MenuRow {
  id: number
  type: number
  [key: string]: unknown
}

/** Directories and menus hold children; permission entries do not. */
export function holdsChildren(row: Pick<MenuRow, 'type'> | null | undefined): boolean {
  const t = Number(row?.type)
  return t === 0 || t === 1
}

/** A new record below a row: a directory's child starts as a menu, a menu's as a permission. */
export function childPreset(row: MenuRow) {
  return { parentId: row.id, parentType: row.type, type: Number(row.type) + 1, keepAlive: true, isShow: true }
}

/** A new permission entry below a row. */
export function permPreset(row: MenuRow) {
  return { parentId: row.id, type: 2 }
}

/** The in-console path of a menu's route ("a/b" → "/a/b"); a route never leaves the console. */
export function routePath(router: unknown): string {
  const text = typeof router === 'string' ? router.trim() : ''
  return text.startsWith('/') ? text : '/' + text
}

/** Which fields the menu form shows for a type. */
export const shownFor = {
  router: (type: unknown) => Number(type) === 1,
  keepAlive: (type: unknown) => Number(type) === 1,
  viewPath: (type: unknown) => Number(type) === 1,
  isShow: (type: unknown) => Number(type) !== 2,
  icon: (type: unknown) => Number(type) !== 2,
  perms: (type: unknown) => Number(type) === 2,
}
