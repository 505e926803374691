export interface UserSelectProps {
  modelValue?: number | number[] | null
  multiple?: boolean
  placeholder?: string
  /** The dialog's title ("选择成员"). */
  title?: string
  /** Load the sources at mount, not only at the first opening. */
  immediate?: boolean
  /** The field shown for the chosen user in single mode. */
  labelKey?: string
  maxCollapse?: number
  /** Form-field properties the CRUD library hands to every field component. */
  prop?: string
  scope?: Record<string, any>
  isDisabled?: boolean
  disabled?: boolean
}
