// The group view's options: the page's (given with `useViewGroup`) shallowly over the defaults,
// the tree's deeply over its own.
import { merge } from 'lodash-es'
import { t } from '/#/i18n'
import type { ViewGroupOptions } from './types'

/** Where `useViewGroup` puts the page's options for the group view below it. */
export const VIEW_GROUP_OPTIONS = 'useViewGroup__options'

const TREE_DEFAULTS = () => ({
  visible: true,
  props: { label: 'name', children: 'children', disabled: 'disabled', isLeaf: 'isLeaf', class: '' },
  defaultExpandedKeys: [] as (number | string)[],
})

export type ResolvedViewGroupOptions = ViewGroupOptions &
  Required<Pick<ViewGroupOptions, 'label' | 'title' | 'leftWidth' | 'data' | 'service' | 'enableContextMenu' | 'enableRefresh' | 'enableKeySearch' | 'enableAdd' | 'custom'>>

export function viewGroupOptions(given: ViewGroupOptions = {}): ResolvedViewGroupOptions {
  const options: ResolvedViewGroupOptions = {
    label: t('组'),
    title: t('列表'),
    leftWidth: '300px',
    data: {},
    service: {},
    enableContextMenu: true,
    enableRefresh: true,
    enableKeySearch: true,
    enableAdd: true,
    custom: false,
    ...given,
  }
  if (given.tree) options.tree = merge(TREE_DEFAULTS(), given.tree)
  return options
}
