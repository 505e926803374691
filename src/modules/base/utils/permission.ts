// `checkPerm` against the signed-in user's permission strings (the menu store's `perms`).
import { useMenuStore } from '../store/menu'
import { checkPermIn, type PermValue } from '../router/perm'

export function checkPerm(value: PermValue): boolean {
  return checkPermIn(value, useMenuStore().perms)
}
