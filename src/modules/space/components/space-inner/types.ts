export interface SpaceInnerProps {
  /** Most files that may be selected. */
  limit?: number
  /** The chooser's accepted types; its major type also filters the listed files ("image/*"). */
  accept?: string
  /** A picker's browser: no button that deletes the selection. */
  selectable?: boolean
}
