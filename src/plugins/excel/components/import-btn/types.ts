import type { FormItem } from '/#/crud'
import type { ImportRow } from '../../utils/sheet-rows'

/** A form item shown above the upload area: an item of the CRUD form, validated on submit. */
export type ImportFormItem = FormItem

/** What the import button holds while the dialog is open. */
export interface ImportState {
  /** Empty until a file is read. */
  filename: string
  file?: File
  list: ImportRow[]
  header: string[]
  /** `_index` of the selected rows. */
  selection: number[]
  page: number
  size: number
}

export interface ImportSubmitEvent {
  done(): void
  close(): void
}

export interface ImportBtnProps {
  onConfig?: () => ImportFormItem[]
  onSubmit?: (data: ImportState & Record<string, unknown>, event: ImportSubmitEvent) => void
  template?: string
  tips?: string
  limitSize?: number
  type?: 'primary' | 'success' | 'warning' | 'danger' | 'info' | 'default'
  icon?: any
  disabled?: boolean
  accept?: string
}
