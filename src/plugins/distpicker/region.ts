// The region table's shape and the picker's levels.

export interface RegionNode {
  code: string
  name: string
  children?: RegionNode[]
}

export type PickerType = 'pca' | 'pc'

/** The table for a picker type: "pca" as it is, "pc" without the third level. */
export function regionLevels(table: readonly RegionNode[], type: PickerType | string = 'pca'): RegionNode[] {
  if (type !== 'pc') return table as RegionNode[]
  return table.map((p) => ({ ...p, children: (p.children ?? []).map(({ code, name }) => ({ code, name })) }))
}
