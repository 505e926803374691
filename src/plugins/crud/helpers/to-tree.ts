// Table plugin: the table shows its list as a tree (built by parentId, siblings by orderNum in the
// direction of the request's "sort"), opened row by row.
import { nextTick } from 'vue'
import { buildTree, flattenTree } from '/@/utils/tree'
import { normalizeReply } from '../lib/params'
import { namedPlugin } from '../lib/util'
import type { RefreshSteps } from '../lib/context'

export interface ToTreeOptions {
  /** Children are handed to the table when a row is opened, not drawn in advance. */
  lazy?: boolean
  /** Gets the full list for the request parameters. */
  onRefresh?: (params: Record<string, any>) => Promise<any[]> | any[]
}

export function toTree(options: ToTreeOptions = {}) {
  return namedPlugin('toTree', ({ exposed }: { exposed: any }) => {
    const crud = exposed.crud
    if (!crud) return
    exposed.config.rowKey = 'id'
    Object.assign(exposed.config.props, {
      rowKey: 'id',
      lazy: !!options.lazy,
      // The table takes every row whose flag is set for one whose children are still to load, lazy
      // or not (it then draws none of the children the row holds): the eager form names a flag no
      // row carries.
      treeProps: { children: 'children', hasChildren: options.lazy ? 'hasChildren' : '_loadsChildren' },
      load: (row: any, _node: unknown, resolve: (rows: any[]) => void) => resolve(row._children ?? []),
    })

    function shape(list: unknown, params: Record<string, any>) {
      // A plain list or a page reply; entries that are not records (a null row) are dropped.
      const rows = normalizeReply(list).list
      const tree = buildTree(rows.map((r: any) => ({ ...r })), { direction: params.sort })
      const all = flattenTree(tree)
      for (const row of all) {
        row.hasChildren = row.children.length > 0
        if (options.lazy) {
          row._children = row.children
          delete row.children
        }
      }
      return { tree, all }
    }

    function show(list: unknown, params: Record<string, any>, render: RefreshSteps['render']) {
      const { tree, all } = shape(list, params)
      const shown = render(tree, { page: 1, size: tree.length, total: tree.length })
      // The table keeps the children of rows it opened: hand it the new ones.
      if (options.lazy) void nextTick(() => all.forEach((row) => exposed.updateKeyChildren?.(String(row.id), row._children ?? [])))
      return shown
    }

    const fetchList = (params: Record<string, any>) =>
      options.onRefresh ? options.onRefresh(params) : crud.service[crud.dict.api.list](params)

    const pageHook = crud.config.onRefresh
    crud.config.onRefresh = async (params: Record<string, any>, steps: RefreshSteps) => {
      const next = async (p: Record<string, any>) => show(await fetchList(p), p, steps.render)
      if (typeof pageHook === 'function') {
        return pageHook(params, { ...steps, next, render: (data: unknown) => show(data, params, steps.render) })
      }
      return next(params)
    }

    exposed.events.on('row-click', ({ row }: any) => {
      if (row?.hasChildren) exposed.toggleRowExpansion(row)
    })
  })
}
