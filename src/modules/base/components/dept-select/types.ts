export type DeptSelectValue = number | number[] | undefined | null

export interface DeptSelectProps {
  modelValue?: DeptSelectValue
  multiple?: boolean
  /** Any node may be chosen, not only leaves; parents and children are checked independently. */
  checkStrictly?: boolean
}
