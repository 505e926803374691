import type { FormItem, FormOp, FormPlugin } from '../form/types'

export type UpsertMode = 'add' | 'update' | 'info'

export interface UpsertOptions {
  items?: FormItem[] | (() => FormItem[])
  props?: Record<string, any>
  op?: FormOp
  dialog?: Record<string, any>
  /** Load the record before the dialog opens. */
  sync?: boolean
  plugins?: FormPlugin[]
  onOpen?: () => void
  onOpened?: (form: Record<string, any>) => void
  onClose?: (action: string, done: () => void) => void
  onClosed?: () => void
  onInfo?: (
    row: any,
    steps: { close: () => void; next: (row: any) => Promise<any>; done: (data?: Record<string, any>) => void },
  ) => void
  onSubmit?: (
    data: Record<string, any>,
    steps: { done: () => void; next: (data: Record<string, any>) => Promise<any>; close: () => void },
  ) => void
}
