// The upload component's tiles and the rules for adding, replacing, removing and passing the
// value on. Kept apart from the template so the rules can be tested without a browser.
import { computed, ref, type Ref } from 'vue'
import { ElMessage } from 'element-plus'
import { t } from '/#/i18n'
import { addressList, fileKind } from '../../utils/kinds'
import { toUpload as defaultUpload, type UploadOptions, type UploadResult } from '../../utils/to-upload'
import type { BeforeUpload, UploadItem, UploadValue } from './types'

export interface UploadListSettings {
  multiple: boolean
  limit: number
  limitSize: number
  autoUpload: boolean
  disabled: boolean
  prefixPath?: string
  beforeUpload?: BeforeUpload
}

export interface UploadListEvents {
  value(value: UploadValue): void
  upload(item: UploadItem, file: File): void
  progress(item: UploadItem): void
  success(item: UploadItem): void
  error(item: UploadItem): void
}

export interface UploadListDeps {
  toUpload?: (file: File, options: UploadOptions) => Promise<UploadResult>
  objectUrl?: { create(file: Blob): string; revoke(url: string): void }
}

let lastUid = 0
const freshUid = () => `v${Date.now().toString(36)}${(++lastUid).toString(36)}`

const browserUrls = {
  create: (file: Blob) => URL.createObjectURL(file),
  revoke: (url: string) => URL.revokeObjectURL(url),
}

/** A value as a list of addresses: a text is one entry, empty entries are dropped. */
export function valueList(value: UploadValue | null | undefined): string[] {
  const list = Array.isArray(value) ? value : value ? [value] : []
  return list.filter((e): e is string => typeof e === 'string' && e !== '')
}

export function useUploadList(settings: () => UploadListSettings, events: UploadListEvents, deps: UploadListDeps = {}) {
  const upload = deps.toUpload ?? defaultUpload
  const urls = deps.objectUrl ?? browserUrls
  const list: Ref<UploadItem[]> = ref([])
  // Uploads in flight by tile uid, so a tile that goes stops its transfer.
  const transfers = new Map<UploadItem['uid'], AbortController>()

  const isAdd = computed(() => {
    const s = settings()
    return s.multiple && !s.disabled ? list.value.length < s.limit : list.value.length === 0
  })

  /** The first tile without an address (still uploading, or failed). */
  function check(): UploadItem | undefined {
    return list.value.find((e) => !e.url)
  }

  function release(item: UploadItem) {
    transfers.get(item.uid)?.abort()
    transfers.delete(item.uid)
    if (item.preload.startsWith('blob:')) urls.revoke(item.preload)
  }

  function passOn() {
    if (check()) return
    const addresses = addressList(list.value)
    events.value(settings().multiple ? addresses : addresses[0] ?? '')
  }

  function find(uid: UploadItem['uid']) {
    return list.value.find((e) => e.uid === uid)
  }

  function start(file: File, uid: UploadItem['uid']) {
    const abort = new AbortController()
    transfers.set(uid, abort)
    // Without automatic upload the file is sent all the same; its tile only shows no progress.
    const showProgress = settings().autoUpload
    upload(file, {
      prefixPath: settings().prefixPath,
      signal: abort.signal,
      onProgress(percent) {
        const item = find(uid)
        if (!item) return
        if (showProgress) item.progress = percent
        events.progress(item)
      },
    })
      .then((result) => {
        const item = find(uid)
        if (!item) return
        Object.assign(item, result, { progress: 100, error: '' })
        events.success(item)
        passOn()
      })
      .catch((err) => {
        const item = find(uid)
        if (!item || abort.signal.aborted) return
        item.error = String(err?.message ?? err)
        item.progress = 100
        events.error(item)
      })
      .finally(() => {
        if (transfers.get(uid) === abort) transfers.delete(uid)
      })
  }

  function add(file: File, target?: UploadItem) {
    const s = settings()
    const replacing = !!target && list.value.includes(target)
    if (!replacing && s.multiple && !isAdd.value) {
      ElMessage.warning(t('最多只能上传{n}个文件', { n: s.limit }))
      return
    }
    const type = fileKind(file.name).type
    const item: UploadItem = {
      uid: (file as any).uid ?? freshUid(),
      size: file.size,
      name: file.name,
      type,
      progress: s.autoUpload ? 0 : 100,
      url: '',
      preload: type === 'image' ? urls.create(file) : '',
      error: '',
    }
    events.upload(item, file)
    if (replacing && target) {
      release(target)
      for (const field of ['key', 'fileId', 'isPlay', 'id'] as const) delete target[field]
      Object.assign(target, item)
    } else if (s.multiple) {
      list.value.push(item)
    } else {
      list.value.forEach(release)
      list.value = [item]
    }
    start(file, item.uid)
  }

  /** The chooser's check of one file; `target` is the tile it would replace. */
  function accept(file: File, target?: UploadItem) {
    const s = settings()
    if (s.disabled) return
    if (s.beforeUpload) {
      let added = false
      const next = () => {
        if (added) return
        added = true
        add(file, target)
      }
      let outcome: unknown
      try {
        outcome = s.beforeUpload(file, target, { next })
      } catch (err) {
        console.error('[upload] beforeUpload', err)
        return
      }
      if (outcome && typeof (outcome as any).then === 'function') {
        ;(outcome as Promise<unknown>).then(next, () => {})
      } else if (outcome) {
        next()
      }
      return
    }
    if (file.size / 1024 / 1024 >= s.limitSize) {
      ElMessage.error(t('上传文件大小不能超过 {n}MB!', { n: s.limitSize }))
      return
    }
    add(file, target)
  }

  function remove(index: number) {
    const [item] = list.value.splice(index, 1)
    if (!item) return
    release(item)
    passOn()
  }

  function clear() {
    list.value.forEach(release)
    list.value = []
  }

  /** Rebuilds the tiles from a value set from outside; ignored while a tile has no address. */
  function fromValue(value: UploadValue | null | undefined) {
    if (check()) return
    const s = settings()
    let addresses = valueList(value)
    if (!s.multiple) addresses = addresses.slice(0, 1)
    const current = addressList(list.value)
    if (addresses.length === current.length && addresses.every((a, i) => a === current[i])) return
    const old = list.value
    const next = addresses.map((url, i) => {
      const before = old[i]
      const same = before?.url === url
      return {
        ...(before ?? {}),
        uid: before?.uid ?? freshUid(),
        url,
        type: fileKind(url).type,
        progress: 100,
        error: '',
        preload: same && before.preload ? before.preload : url,
      } as UploadItem
    })
    for (const [i, item] of old.entries()) {
      if (next[i]?.preload !== item.preload) release(item)
    }
    list.value = next
  }

  /** After a drag reorder. */
  function reordered() {
    passOn()
  }

  return { list, isAdd, check, accept, add, remove, clear, fromValue, reordered, passOn }
}
