import type { BookType } from 'xlsx'
import type { ExportColumn } from '../../utils/export-sheet'

export interface ExportBtnProps {
  filename?: string | (() => string)
  autoWidth?: boolean
  bookType?: BookType
  /** The CRUD table's columns. */
  columns?: ExportColumn[]
  /** The rows, or a function of the request parameters that gives them. */
  data?: unknown[] | ((params: Record<string, unknown>) => unknown)
  maxExportLimit?: number
}
