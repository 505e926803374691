// The state and operations of one CRUD context (`cl-crud`): the refresh cycle with its stamps,
// parameter renaming, the permission merge, the delete flow and the forwarding of row operations.
import { markRaw, reactive, toRaw } from 'vue'
import { cloneDeep, isPlainObject, merge } from 'lodash-es'
import mitt, { type Emitter } from 'mitt'
import { ElMessage, ElMessageBox } from 'element-plus'
import { contextDefaults, type CrudDict } from './settings'
import { mergeParams, normalizeReply, paramsReplace, type PageReply, type Params } from './params'
import { bindService } from './service'
import { errorMessage } from './util'
import { LIST_ROWS, PAGE_ROWS, cutMessage } from '/@/service/reply-rows'

export interface RefreshSteps {
  next: (params: Params) => Promise<PageReply | undefined>
  done: () => void
  render: (data: unknown, pagination?: unknown) => PageReply | undefined
}

export interface CrudPageOptions {
  /** A catalogue service, or "test" for the built-in sample service. */
  service?: any
  dict?: Partial<CrudDict> | Record<string, any>
  permission?: Record<string, boolean> | ((crud: CrudContext) => Record<string, boolean>)
  onRefresh?: (params: Params, steps: RefreshSteps) => unknown
  onDelete?: (rows: any[], steps: { next: (data: Record<string, any>) => Promise<void> }) => unknown
  [key: string]: any
}

export type CrudEvents = {
  'crud.refresh': PageReply
  'crud.proxy': { name: string; data: any[]; callback?: (result: unknown) => void }
  'crud.openAdvSearch': void
  [key: string]: any
}

export interface CrudContext {
  id: string | number
  routePath: string
  loading: boolean
  selection: any[]
  params: Params
  service: Record<string, any>
  dict: CrudDict
  permission: Record<string, boolean>
  config: CrudPageOptions
  mitt: Emitter<CrudEvents>
  'cl-table'?: any
  'cl-upsert'?: any
  'cl-search'?: any
  refresh(params?: Params | null): Promise<PageReply | undefined>
  rowInfo(row: any): void
  rowAdd(): void
  rowEdit(row: any): void
  rowAppend(data?: Record<string, any>): void
  rowClose(): void
  rowDelete(...rows: any[]): void
  proxy(name: string, data?: any[]): void
  set(key: string, value: any): void
  getPermission(key: string): boolean
  paramsReplace(params: Params): Params
  getParams(): Params
  setParams(params: Params): void
  [key: string]: any
}

/** Marks a promise as observed, so a caller that drops it causes no unhandled rejection; callers
 * that await it still see the failure. */
export function handled<T>(p: Promise<T>): Promise<T> {
  p.catch(() => undefined)
  return p
}

let seq = 0

/**
 * A page reply drawn at most to the page bound (or the size asked for, when that is more): a
 * server that answers with far more (faulty or hostile) would otherwise have the table draw them
 * all. Whatever is dropped is said, in the log and to the operator.
 */
export function withinPage(reply: unknown, size: unknown): unknown {
  const asked = Number(size)
  const max = Math.min(LIST_ROWS, Math.max(PAGE_ROWS, Number.isInteger(asked) && asked > 0 ? asked : 0))
  const record = reply && typeof reply === 'object' && !Array.isArray(reply) ? (reply as Record<string, any>) : undefined
  const list = Array.isArray(reply) ? reply : record?.list
  if (!Array.isArray(list) || list.length <= max) return reply
  console.warn(`[cl-crud] the page holds ${list.length} rows where at most ${max} are drawn; the rest is dropped`)
  ElMessage.warning(cutMessage(list.length, max))
  return Array.isArray(reply) ? reply.slice(0, max) : { ...record, list: list.slice(0, max) }
}

export function createCrud(init: { name?: string; routePath?: string; options?: CrudPageOptions } = {}): CrudContext {
  const options = init.options ?? {}
  const defaults = contextDefaults()
  const crud = reactive({
    id: init.name || ++seq,
    routePath: init.routePath || '/',
    loading: false,
    selection: [] as any[],
    params: { page: 1, size: 20 } as Params,
    service: markRaw({}) as Record<string, any>,
    dict: defaults.dict,
    permission: defaults.permission,
    config: markRaw(options),
    mitt: markRaw(mitt<CrudEvents>()),
  }) as unknown as CrudContext

  let lastStamp = 0

  function refresh(given?: Params | null): Promise<PageReply | undefined> {
    mergeParams(crud.params, given)
    const request = paramsReplace(cloneDeep(toRaw(crud.params)), crud.dict)
    const stamp = ++lastStamp
    const current = () => stamp === lastStamp
    crud.loading = true

    let settled = false
    let resolve!: (v: PageReply | undefined) => void
    let reject!: (err: unknown) => void
    const promise = handled(
      new Promise<PageReply | undefined>((res, rej) => {
        resolve = (v) => {
          settled = true
          res(v)
        }
        reject = (e) => {
          settled = true
          rej(e)
        }
      }),
    )

    const fail = (err: unknown) => {
      // A superseded request fails silently: its newer sibling owns the page now.
      if (!current()) return resolve(undefined)
      crud.loading = false
      ElMessage.error(errorMessage(err))
      reject(err)
    }

    const render: RefreshSteps['render'] = (data, pagination) => {
      if (!current()) {
        resolve(undefined)
        return undefined
      }
      const shown = normalizeReply(data, crud.params, pagination)
      crud.loading = false
      resolve(shown)
      crud.mitt.emit('crud.refresh', shown)
      return shown
    }

    const done = () => {
      if (current()) crud.loading = false
      resolve(undefined)
    }

    const next: RefreshSteps['next'] = (params) =>
      handled(
        (async () => {
          try {
            const op = crud.service[crud.dict.api.page]
            if (typeof op !== 'function') throw new Error(`The service has no "${crud.dict.api.page}" operation`)
            const reply = await op(params)
            return render(withinPage(reply, params[crud.dict.pagination.size]))
          } catch (err) {
            const wasCurrent = current()
            fail(err)
            if (wasCurrent) throw err
            return undefined
          }
        })(),
      )

    if (typeof options.onRefresh === 'function') {
      try {
        Promise.resolve(options.onRefresh(request, { next, done, render })).catch((err) => {
          if (!settled) fail(err)
        })
      } catch (err) {
        fail(err)
      }
    } else {
      void next(request)
    }
    return promise
  }

  function proxy(name: string, data: any[] = []) {
    crud.mitt.emit('crud.proxy', { name, data })
  }

  function rowDelete(...rows: any[]) {
    const list = rows.filter((r) => r && typeof r === 'object')
    const ids = list.map((r) => r[crud.dict.primaryId])
    const label = crud.dict.label
    const next = (data: Record<string, any>) =>
      ElMessageBox({
        type: 'warning',
        title: label.tips,
        message: label.deleteConfirm,
        showCancelButton: true,
        confirmButtonText: label.confirm,
        cancelButtonText: label.close,
        beforeClose: async (action, instance, close) => {
          if (action !== 'confirm') return close()
          instance.confirmButtonLoading = true
          try {
            await crud.service[crud.dict.api.delete]({ ids, ...data })
            ElMessage.success(label.deleteSuccess)
            void refresh()
          } catch (err) {
            ElMessage.error(errorMessage(err))
          }
          instance.confirmButtonLoading = false
          close()
        },
      })
        .then(() => undefined)
        .catch(() => undefined)
    if (typeof options.onDelete === 'function') options.onDelete(list, { next })
    else void next({ ids })
  }

  function mergePermission(value: CrudPageOptions['permission']) {
    const given = typeof value === 'function' ? value(crud) : value
    if (given && typeof given === 'object') Object.assign(crud.permission, given)
  }

  function bind(service: unknown) {
    crud.service = markRaw(bindService(service))
    const granted = crud.service._permission
    if (granted && typeof granted === 'object') {
      for (const [key, value] of Object.entries(granted)) crud.permission[key] = Boolean(value)
    }
  }

  function set(key: string, value: any) {
    if (key === 'service') bind(value)
    else if (key === 'permission') mergePermission(value)
    else if (isPlainObject((crud as any)[key]) && isPlainObject(value)) merge((crud as any)[key], value)
    else (crud as any)[key] = value
  }

  Object.assign(crud, {
    refresh,
    proxy,
    rowDelete,
    set,
    rowInfo: (row: any) => proxy('info', [row]),
    rowAdd: () => proxy('add'),
    rowEdit: (row: any) => proxy('edit', [row]),
    rowAppend: (data?: Record<string, any>) => proxy('append', [data]),
    rowClose: () => proxy('close'),
    // A name nobody set (an operation the catalogue does not list for the service) is granted
    // here; the server still refuses what the user may not do.
    getPermission: (key: string) => (Object.prototype.hasOwnProperty.call(crud.permission, key) ? Boolean(crud.permission[key]) : true),
    paramsReplace: (params: Params) => paramsReplace(params, crud.dict),
    getParams: () => crud.params,
    setParams: (params: Params) => merge(crud.params, params),
  })

  if (options.dict) merge(crud.dict, options.dict)
  bind(options.service)
  if (options.permission) mergePermission(options.permission)
  return crud
}
