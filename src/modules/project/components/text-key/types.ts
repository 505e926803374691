export interface TextKeyProps {
  /** The text: a plain object whose `status` and `level` the selects edit. */
  row: Record<string, any>
}
