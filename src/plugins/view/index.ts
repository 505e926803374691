// What pages use of the view plugin.
export { useViewGroup } from './hooks/use-view-group'
export type { GroupItem, GroupService, GroupTreeOptions, ViewGroupExposed, ViewGroupOptions } from './components/group/types'
