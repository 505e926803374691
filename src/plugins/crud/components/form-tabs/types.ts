export interface FormTabLabel {
  label?: string
  value: any
  icon?: any
  /** With the tab bar's `mergeProp`, the items of this tab are stored under "<name>-<prop>". */
  name?: string
  /** Draw the tab's items only once it was shown. */
  lazy?: boolean
}
