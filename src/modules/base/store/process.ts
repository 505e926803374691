// The page tabs: routes opened inside the layout, in opening order, keyed by path.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import type { RouteMeta } from '../router/types'

export interface ProcessTab {
  path: string
  fullPath: string
  name?: string | symbol | null
  query: Record<string, any>
  params?: Record<string, any>
  hash?: string
  meta: RouteMeta
  active: boolean
}

export type TabSource = Partial<Omit<ProcessTab, 'active'>> & { path: string; [key: string]: any }

function toTab(route: TabSource): Omit<ProcessTab, 'active'> {
  return {
    path: route.path,
    fullPath: route.fullPath ?? route.path,
    name: route.name,
    query: { ...(route.query ?? {}) },
    params: { ...(route.params ?? {}) },
    hash: route.hash ?? '',
    meta: { ...(route.meta ?? {}) },
  }
}

export const useProcessStore = defineStore('process', () => {
  const list = ref<ProcessTab[]>([])

  function add(route: TabSource) {
    list.value.forEach((t) => (t.active = false))
    const meta = route.meta ?? {}
    if (meta.isHome || meta.process === false) return
    const tab = list.value.find((t) => t.path === route.path)
    if (tab) Object.assign(tab, toTab(route), { active: true })
    else list.value.push({ ...toTab(route), active: true })
  }

  function remove(index: number) {
    if (index >= 0 && index < list.value.length) list.value.splice(index, 1)
  }

  function close() {
    remove(list.value.findIndex((t) => t.active))
  }

  function set(tabs: ProcessTab[]) {
    list.value = tabs
  }

  function clear() {
    list.value = []
  }

  function setTitle(label: string) {
    const tab = list.value.find((t) => t.active)
    if (tab) tab.meta.label = label
  }

  return { list, add, remove, close, set, clear, setTitle }
})
