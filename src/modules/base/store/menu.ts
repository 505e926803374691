// Menus and permissions of the signed-in user, from the server's "permmenu" reply.
import { defineStore } from 'pinia'
import { reactive, ref, watch } from 'vue'
import { config } from '/@/config'
import { storage } from '/@/utils/storage'
import { useAppStore } from '/@/utils/app-store'
import { service } from '/@/service'
import { buildTree } from '/@/utils/tree'
import { currentRouter } from '../router/current'
import {
  applyServicePermissions,
  chooseHome,
  flattenLocalMenus,
  getMenuPath,
  toMenuRoutes,
} from '../router/menu-routes'
import type { MenuRecord, MenuRoute, PermMenuReply } from '../router/types'

export const MENU_GROUP_KEY = 'base.menuGroup'
export const MENU_PERMS_KEY = 'base.menuPerms'

function storedList<T>(key: string, ok: (x: unknown) => boolean): T[] {
  const v = storage.get(key)
  return Array.isArray(v) ? (v.filter(ok) as T[]) : []
}

export const useMenuStore = defineStore('menu', () => {
  const app = useAppStore()

  const all = ref<MenuRecord[]>([])
  const routes = ref<MenuRoute[]>([])
  const group = ref<MenuRoute[]>(storedList<MenuRoute>(MENU_GROUP_KEY, (x) => !!x && typeof x === 'object'))
  const list = ref<MenuRoute[]>([])
  const perms = ref<string[]>(storedList<string>(MENU_PERMS_KEY, (x) => typeof x === 'string'))

  function setPerms(value: string[]) {
    perms.value = Array.isArray(value) ? value.filter((x) => typeof x === 'string') : []
    storage.set(MENU_PERMS_KEY, perms.value)
    applyServicePermissions(service, perms.value)
  }

  function setMenu(index = 0) {
    if (app.info.menu.isGroup) {
      const roots = group.value.filter((e) => e.isShow)
      const root = roots[index]
      // A group that is a page of its own shows itself, not an empty panel.
      list.value = root?.children?.length ? root.children : root && root.type === 1 ? [root] : []
    } else {
      list.value = group.value
    }
  }

  function setGroup(entries: MenuRoute[]) {
    group.value = buildTree(entries.map((e) => reactive(e) as MenuRoute))
    storage.set(MENU_GROUP_KEY, group.value)
  }

  function setRoutes(entries: MenuRoute[]) {
    const chosen = chooseHome(
      entries.map((e) => reactive(e) as MenuRoute),
      group.value,
    )
    if (chosen.home) {
      currentRouter()?.del('home')
      currentRouter()?.del('homeRedirect')
    }
    routes.value = chosen.routes
  }

  function getPath(node?: MenuRoute | MenuRoute[]) {
    return getMenuPath(node ?? group.value)
  }

  /** Loads menus and permissions (from the server unless the configuration lists menus). */
  async function get() {
    const local = config.app.menu.list
    let reply: PermMenuReply
    if (Array.isArray(local) && local.length > 0) {
      reply = { menus: flattenLocalMenus(local) }
    } else {
      reply = (await service.base.comm.permmenu()) ?? {}
    }
    all.value = Array.isArray(reply.menus) ? reply.menus : []
    const entries = toMenuRoutes(all.value)
    setPerms(Array.isArray(reply.perms) ? reply.perms : [])
    setGroup(entries)
    setRoutes(entries)
    setMenu(0)
    return group.value
  }

  // The grouping is an app setting (the theme tool changes it): the menu follows at once.
  watch(
    () => app.info.menu.isGroup,
    () => setMenu(),
  )

  return { all, routes, group, list, perms, get, setPerms, setMenu, setRoutes, setGroup, getPath }
})
