// The library configuration: defaults, the deep merge of an application's options over them (lists
// replace lists), and the one configuration every component of this window reads.
import { cloneDeep, isPlainObject, mergeWith } from 'lodash-es'
import { labelsFor, type CrudLabels } from './labels'

export type ApiName = 'list' | 'add' | 'update' | 'delete' | 'info' | 'page'

export interface CrudDict {
  primaryId: string
  api: Record<ApiName, string>
  pagination: { page: string; size: string }
  search: { keyWord: string; query: string }
  sort: { order: string; prop: string }
  label: CrudLabels
}

/** A plugin receives the operation set of its component (and, for forms, hook registrars). */
export type CrudPluginFn = (ctx: any) => void

export interface CrudStyle {
  colors: string[]
  size?: '' | 'large' | 'default' | 'small'
  form: { labelWidth: string; span: number; labelPosition: 'left' | 'right' | 'top'; plugins: CrudPluginFn[] }
  table: {
    border: boolean
    highlightCurrentRow: boolean
    autoHeight: boolean
    contextMenu: any[]
    column: { align: 'left' | 'center' | 'right'; opWidth: number | string }
    plugins: CrudPluginFn[]
  }
  search: { plugins: CrudPluginFn[] }
}

export interface CrudConfig {
  permission: Record<string, boolean>
  dict: CrudDict
  style: CrudStyle
}

type DeepPartial<T> = { [K in keyof T]?: T[K] extends any[] ? T[K] : T[K] extends object ? DeepPartial<T[K]> : T[K] }

/** What an application gives: any part of the configuration; `dict.label` may name a language. */
export type CrudOptions = DeepPartial<Omit<CrudConfig, 'dict'>> & {
  dict?: DeepPartial<Omit<CrudDict, 'label'>> & { label?: string | Partial<CrudLabels> }
}

export const DEFAULT_COLORS = [
  '#d42ca8', '#1c109d', '#6d17c3', '#6dc9f1', '#04c273', '#06b31c', '#f9f494', '#aa7a24', '#d57121', '#e93f4d',
]

export function defaultConfig(): CrudConfig {
  return {
    permission: { update: true, page: true, info: true, list: true, add: true, delete: true },
    dict: {
      primaryId: 'id',
      api: { list: 'list', add: 'add', update: 'update', delete: 'delete', info: 'info', page: 'page' },
      pagination: { page: 'page', size: 'size' },
      search: { keyWord: 'keyWord', query: 'query' },
      sort: { order: 'order', prop: 'prop' },
      label: labelsFor('zh-cn'),
    },
    style: {
      colors: [...DEFAULT_COLORS],
      form: { labelWidth: '100px', span: 24, labelPosition: 'right', plugins: [] },
      table: {
        border: true,
        highlightCurrentRow: true,
        autoHeight: true,
        contextMenu: ['refresh', 'check', 'edit', 'delete', 'order-asc', 'order-desc'],
        column: { align: 'center', opWidth: 180 },
        plugins: [],
      },
      search: { plugins: [] },
    },
  }
}

/** Deep merge in place in which lists (and anything that is not a plain record) replace. */
export function mergeReplacingLists<T>(target: T, ...sources: any[]): T {
  return mergeWith(target, ...sources, (_obj: unknown, src: unknown) => {
    if (Array.isArray(src)) return [...src]
    if (src !== undefined && !isPlainObject(src)) return src
    return undefined
  })
}

export function createConfig(options: CrudOptions = {}): CrudConfig {
  const { dict, ...rest } = options
  const { label, ...dictRest } = dict ?? {}
  const config = mergeReplacingLists(defaultConfig(), rest, { dict: dictRest })
  if (typeof label === 'string') config.dict.label = { ...labelsFor(label) }
  else if (label && typeof label === 'object') config.dict.label = { ...labelsFor('zh-cn'), ...label }
  return config
}

let current: CrudConfig = createConfig()

/** Applies an application's options (the crud plugin's install does this once per window). */
export function setCrudConfig(options: CrudOptions = {}): CrudConfig {
  current = createConfig(options)
  return current
}

export function useCrudConfig(): CrudConfig {
  return current
}

/** A fresh copy of the configuration's `dict` and `permission` for a new context. */
export function contextDefaults(): Pick<CrudConfig, 'dict' | 'permission'> {
  return { dict: cloneDeep(current.dict), permission: cloneDeep(current.permission) }
}
