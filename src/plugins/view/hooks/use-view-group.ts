// Connects a page to the group view: the options go to the `cl-view-group` rendered below the
// caller, and the returned reference holds the group view's exposed members (bind it with
// `ref="ViewGroup"` in the page; inside the group view's slots it is filled at once).
import { provide, ref } from 'vue'
import { useParent } from '/@/composables'
import { VIEW_GROUP_OPTIONS } from '../components/group/options'
import type { ViewGroupExposed, ViewGroupOptions } from '../components/group/types'

export function useViewGroup(options?: ViewGroupOptions) {
  if (options) provide(VIEW_GROUP_OPTIONS, options)
  const ViewGroup = ref<ViewGroupExposed>()
  useParent('cl-view-group', ViewGroup)
  return { ViewGroup }
}
