export interface EditorWangProps {
  /** The HTML text. */
  modelValue?: string
  /** Passed to the editor and its toolbar: "default" or "simple". */
  mode?: 'default' | 'simple'
  /** A number means pixels; a text is used as given. */
  height?: number | string
  disabled?: boolean
  /** Read-only, without the toolbar. */
  preview?: boolean
}
