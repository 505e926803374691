// The role form's data rights: whether the department tree links parents and children, and what a
// role sends.

/** The department tree checks each department by itself unless the switch is on (a role whose
 * switch was never touched has no value: strict). */
export function deptCheckStrictly(relevance: unknown): boolean {
  return !(relevance === true || relevance === 1)
}

/** The role as sent: no chosen department goes as an empty list. */
export function roleSubmitData<T extends Record<string, unknown>>(data: T): T & { departmentIdList: unknown[] } {
  const list = data.departmentIdList
  return { ...data, departmentIdList: Array.isArray(list) ? list : [] }
}
