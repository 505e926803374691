import type { ComponentDescription } from '../../lib/render'
import type { HookConfig } from './value-hooks'
import type { FormTabLabel } from '../form-tabs/types'

export interface FormItem {
  /** The field; "a.b" (stored as "a-b") is field b of the record a. */
  prop?: string
  label?: string
  renderLabel?: ComponentDescription
  /** Initial value when the form has none. */
  value?: any
  component?: ComponentDescription
  prepend?: ComponentDescription
  append?: ComponentDescription
  children?: FormItem[]
  span?: number
  col?: Record<string, any>
  flex?: boolean
  hidden?: boolean | ((form: Record<string, any>) => boolean)
  required?: boolean
  rules?: any
  hook?: HookConfig
  /** The tab value under which the item is shown. */
  group?: any
  /** The item can be folded under a divider; true starts folded. */
  collapse?: boolean
  props?: Record<string, any>
  type?: 'tabs'
  [key: string]: any
}

export interface FormTabsItem extends FormItem {
  type: 'tabs'
  props?: { labels?: FormTabLabel[]; justify?: string; type?: 'default' | 'card'; mergeProp?: boolean; [key: string]: any }
}

export interface FormOp {
  hidden?: boolean
  saveButtonText?: string
  closeButtonText?: string
  buttons?: ('save' | 'close' | Record<string, any> | ComponentDescription)[]
  justify?: string
}

export type SubmitHandler = (data: Record<string, any>, steps: { close: () => void; done: () => void }) => unknown

export interface FormOn {
  open?: (form: Record<string, any>) => void
  submit?: SubmitHandler
  close?: (action: string, done: () => void) => void
  change?: (form: Record<string, any>, prop: string) => void
}

export interface FormOptions {
  title?: string
  height?: string
  width?: string
  props?: Record<string, any>
  on?: FormOn
  op?: FormOp
  dialog?: Record<string, any>
  items?: (FormItem | (() => FormItem) | { value: FormItem })[]
  form?: Record<string, any>
  _data?: Record<string, any>
  /** false: keep the values of an earlier opening. */
  isReset?: boolean
}

export interface FormPluginContext {
  exposed: any
  onOpen: (fn: () => void) => void
  onClose: (fn: () => void) => void
  onSubmit: (fn: (data: Record<string, any>) => any) => void
}

export type FormPlugin = (ctx: FormPluginContext) => void
