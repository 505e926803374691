export interface DeptListProps {
  /** Offer sort mode (dragging departments). */
  drag?: boolean
  /** Departments at this depth or deeper get no "新增" (roots are depth 1). */
  level?: number
}
