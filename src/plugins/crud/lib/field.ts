/** What the library hands every field component it draws, in a table cell or a form item. */
export interface FieldProps {
  prop?: string
  /** The row in a cell, the form's values in a form. */
  scope?: any
  /** The table column, in cells. */
  column?: any
  row?: any
  index?: number
  disabled?: boolean
  isEdit?: boolean
  isDisabled?: boolean
}
