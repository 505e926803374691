export interface ViewHeadProps {
  /** Default: the route's query parameter "title". */
  title?: string
  /** A line below the head. */
  border?: boolean
}
