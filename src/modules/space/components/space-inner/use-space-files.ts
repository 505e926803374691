// The files of the file-space browser: the page of the chosen category, the numbered selection,
// files uploaded into the space, and deleting. Kept apart from the template so the rules can be
// tested without a browser.
import { reactive, ref, toRaw, type Ref } from 'vue'
import { ElMessage, ElMessageBox } from 'element-plus'
import { t } from '/#/i18n'
import { service } from '/@/service'
import { errorText } from '/@/service/request'
import type { UploadItem } from '/#/upload'

/** A tile of the browser: a stored file (with its `id`), or one uploading into the space. */
export type SpaceFile = UploadItem

/** The fields of an uploaded item the space stores. */
const STORED_FIELDS = ['uid', 'size', 'name', 'type', 'progress', 'url', 'preload', 'error', 'key', 'fileId'] as const

export interface SpaceSettings {
  limit: number
  accept?: string
}

export interface SpaceEvents {
  selectionChange(selection: SpaceFile[]): void
  /** Files that left the browser (so an upload still holding them can let go). */
  removed?(files: SpaceFile[]): void
}

/** The `type` filter of an accept text: its major media type without "*" ("image/*" is "image"). */
export function acceptType(accept?: string): string | undefined {
  const major = String(accept ?? '').split(',')[0].trim().split('/')[0].replace(/\*/g, '')
  return major || undefined
}

export function useSpaceFiles(settings: () => SpaceSettings, events: SpaceEvents) {
  const list: Ref<SpaceFile[]> = ref([])
  const selection: Ref<SpaceFile[]> = ref([])
  const loading = ref(false)
  const pagination = reactive({ page: 1, size: 20, total: 0 })
  // The request's parameters, kept between loads.
  const params: Record<string, any> = {}
  let stamp = 0

  function changed() {
    events.selectionChange([...selection.value])
  }

  /** Loads a page: `params` (the category's `classifyId`, the page) are kept for later loads. */
  async function refresh(given: Record<string, any> = {}) {
    // Newest first, as an upload's tile comes in at the front: a refresh keeps it where it was.
    Object.assign(params, { type: acceptType(settings().accept), order: 'createTime', sort: 'desc' }, pagination, given)
    const mine = ++stamp
    if (Number(params.page) === 1) loading.value = true
    try {
      const reply: any = await service.space.info.page({ ...params })
      if (mine !== stamp) return
      list.value = Array.isArray(reply?.list) ? reply.list : []
      Object.assign(pagination, reply?.pagination ?? { page: params.page, total: list.value.length })
    } catch (err) {
      if (mine === stamp) ElMessage.error(errorText(err))
    } finally {
      if (mine === stamp) loading.value = false
    }
  }

  const same = (a: SpaceFile, b: SpaceFile) => toRaw(a) === toRaw(b) || (a.id !== undefined && a.id === b.id)

  /** A click on a tile: deselects it, or selects it while the limit allows. */
  function toggle(file: SpaceFile) {
    const at = selection.value.findIndex((e) => same(e, file))
    const { limit } = settings()
    if (at >= 0) {
      selection.value.splice(at, 1)
    } else if (!file.url) {
      // A file still uploading (or failed) has no address to hand over yet.
      return
    } else if (limit === 1) {
      selection.value = [file]
    } else if (selection.value.length < limit) {
      selection.value.push(file)
    } else {
      ElMessage.warning(t('最多只能选择{limit}个文件', { limit }))
      return
    }
    changed()
  }

  /** 1-based place of the file in the selection, 0 when not selected. */
  function place(file: SpaceFile): number {
    return selection.value.findIndex((e) => same(e, file)) + 1
  }

  function clear() {
    selection.value = []
    changed()
  }

  /** Asks, deletes the stored ones on the server, and only once it agreed drops them from view. */
  async function remove(files: SpaceFile[]) {
    if (files.length === 0) return
    try {
      await ElMessageBox.confirm(t('此操作将删除文件, 是否继续?'), t('提示'), { type: 'warning' })
    } catch {
      return
    }
    const ids = files.map((f) => f.id).filter((id) => id !== undefined && id !== null)
    if (ids.length > 0) {
      try {
        await service.space.info.delete({ ids })
      } catch (err) {
        ElMessage.error(errorText(err))
        return
      }
    }
    ElMessage.success(t('删除成功'))
    const gone = (f: SpaceFile) => files.some((e) => same(e, f))
    list.value = list.value.filter((f) => !gone(f))
    pagination.total = Math.max(0, pagination.total - ids.length)
    const before = selection.value.length
    selection.value = selection.value.filter((f) => !gone(f))
    if (selection.value.length !== before) changed()
    events.removed?.(files)
  }

  /** A file accepted for upload: its tile leads the grid, and it goes to the current category. */
  function uploading(item: SpaceFile) {
    item.classifyId = params.classifyId
    list.value.unshift(item)
  }

  /** The upload has an address: store the file in the space; the tile takes the returned id. */
  async function uploaded(item: SpaceFile) {
    const record: Record<string, unknown> = { classifyId: item.classifyId }
    for (const field of STORED_FIELDS) record[field] = item[field]
    try {
      const reply: any = await service.space.info.add(record as any)
      item.id = reply?.id
      // The footer counts what the category holds; a file of a category left meanwhile is not shown.
      if (list.value.some((f) => same(f, item))) pagination.total++
    } catch (err) {
      ElMessage.error(errorText(err))
    }
  }

  return { list, selection, loading, pagination, params, refresh, toggle, place, clear, remove, uploading, uploaded }
}
