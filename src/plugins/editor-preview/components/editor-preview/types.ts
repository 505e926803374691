export interface PreviewTab {
  name: string
  language?: string
  data?: unknown
}

export interface EditorPreviewProps {
  // Handed to every component the CRUD library draws in a cell or a form item.
  prop?: string
  column?: unknown
  row?: unknown
  index?: number
  scope?: unknown
  disabled?: boolean
  isEdit?: boolean
  isDisabled?: boolean

  /** The content. */
  modelValue?: unknown
  title?: string
  /** An editor name such as "wang"; none shows plain text. */
  name?: string
  /** The button's text. */
  text?: string
  type?: 'text' | 'code'
  showBtn?: boolean
  height?: string
  width?: string
  /** Applied to the content before it is shown. */
  formatter?: (value: unknown) => unknown
  tabs?: PreviewTab[]
  /** Further properties of the editor. */
  props?: Record<string, unknown>
}
