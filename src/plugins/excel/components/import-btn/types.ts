import type { ImportRow } from '../../utils/read-sheet'

/** A form item shown above the upload area (label, field, starting value and the component that edits it). */
export interface ImportFormItem {
  label?: string
  prop: string
  value?: unknown
  required?: boolean
  component?: { name: string; props?: Record<string, unknown> }
}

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
