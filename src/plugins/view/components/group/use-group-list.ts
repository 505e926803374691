// The groups of a group view: loading them page by page (list mode) or as one tree, the keyword,
// the selection, and deleting and saving groups through the page's service. Kept apart from the
// template so the rules can be tested without a browser.
import { ref, shallowRef, type Ref } from 'vue'
import { ElMessage, ElMessageBox } from 'element-plus'
import { t } from '/#/i18n'
import { errorText } from '/@/service/request'
import { buildTree } from '/@/utils/tree'
import type { GroupItem, GroupService, ViewGroupOptions } from './types'

export const GROUP_PAGE_SIZE = 50

export interface GroupListHooks {
  /** After a group became the selected one (the view folds its left side on small screens). */
  selected?(item: GroupItem): void
  /** After a page-1 load (tree mode expands the selected node). */
  loaded?(): void
}

function pageRows(reply: any): { rows: GroupItem[]; total: number | undefined } {
  const rows = Array.isArray(reply) ? reply : Array.isArray(reply?.list) ? reply.list : []
  const total = Number(reply?.pagination?.total)
  return { rows, total: Number.isFinite(total) ? total : undefined }
}

export function useGroupList(options: () => ViewGroupOptions, hooks: GroupListHooks = {}) {
  const list: Ref<GroupItem[]> = ref([])
  const selected = shallowRef<GroupItem>()
  const loading = ref(false)
  const finished = ref(false)
  const keyWord = ref('')
  // Parameters given to `refresh`, kept for later loads.
  const kept: Record<string, any> = {}
  let page = 1
  let stamp = 0

  const service = (): GroupService => options().service ?? {}
  const isTree = () => !!options().tree

  /** Whether the user may call the service's operation (granted unless the service says not). */
  function allowed(op: string): boolean {
    const granted = service()._permission
    return !granted || granted[op] !== false
  }

  /** Selects the given group, or the first one; nothing when there is none. */
  function select(item?: GroupItem) {
    const next = item ?? list.value[0]
    selected.value = next
    if (!next) return
    hooks.selected?.(next)
    options().onSelect?.(next)
  }

  function findById(nodes: GroupItem[], id: unknown): GroupItem | undefined {
    for (const node of nodes) {
      if (node.id === id) return node
      const found = node.children && findById(node.children, id)
      if (found) return found
    }
    return undefined
  }

  /** Loads the groups; `params` are kept for later loads. Without a page, page 1. */
  async function refresh(params: Record<string, any> = {}) {
    const { page: wanted, ...rest } = params
    Object.assign(kept, rest)
    page = Number(wanted) > 0 ? Number(wanted) : 1
    const opts = options()
    const op = isTree() ? 'list' : 'page'
    const call = service()[op]
    if (typeof call !== 'function') {
      console.error(`[cl-view-group] the service has no "${op}" operation`)
      return
    }
    const request = { order: 'createTime', sort: 'asc', page, size: GROUP_PAGE_SIZE, ...opts.data, ...kept, keyWord: keyWord.value || undefined }
    const mine = ++stamp
    loading.value = true
    try {
      const reply = await call.call(service(), request)
      if (mine !== stamp) return
      if (isTree()) {
        list.value = buildTree(pageRows(reply).rows)
        finished.value = true
      } else {
        const { rows, total } = pageRows(reply)
        const shown = opts.onData ? opts.onData(rows) : rows
        list.value = page === 1 ? shown : [...list.value, ...shown]
        finished.value = total === undefined ? rows.length < GROUP_PAGE_SIZE : total <= list.value.length
      }
      if (page === 1) {
        const before = selected.value
        select(before ? findById(list.value, before.id) : undefined)
        hooks.loaded?.()
      }
    } catch (err) {
      if (mine === stamp) ElMessage.error(errorText(err))
    } finally {
      if (mine === stamp) loading.value = false
    }
  }

  /** The next page, when the list has more (list mode). */
  function more() {
    if (isTree() || loading.value || finished.value) return
    void refresh({ page: page + 1 })
  }

  /** Asks, then deletes the group (through `onDelete` when given) and loads again. */
  async function remove(item: GroupItem) {
    try {
      await ElMessageBox.confirm(t('此操作将会删除选择的数据，是否继续？'), t('提示'), { type: 'warning' })
    } catch {
      return
    }
    const next = async (data: Record<string, any>) => {
      try {
        await service().delete?.(data)
      } catch (err) {
        ElMessage.error(errorText(err))
        return
      }
      ElMessage.success(t('删除成功'))
      if (selected.value?.id === item.id) selected.value = undefined
      await refresh()
    }
    const onDelete = options().onDelete
    if (onDelete) onDelete(item, { next })
    else await next({ ids: [item.id] })
  }

  /** Saves the form's values as a new group or over `item`; rejects with the server's failure. */
  async function save(item: GroupItem | undefined, data: Record<string, any>) {
    if (item?.id !== undefined) await service().update?.({ ...item, ...data, id: item.id, children: undefined })
    else await service().add?.(data)
    ElMessage.success(t('保存成功'))
    if (item) Object.assign(item, data)
    await refresh()
  }

  return { list, selected, loading, finished, keyWord, allowed, select, refresh, more, remove, save }
}
