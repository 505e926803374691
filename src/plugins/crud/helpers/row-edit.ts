// Table plugin: cells of columns with `edit` become editable; the operation column saves or cancels
// the row being edited.
import { h, nextTick, reactive, toRaw } from 'vue'
import { ElButton, ElMessage } from 'element-plus'
import { cloneDeep } from 'lodash-es'
import { t } from '/#/i18n'
import { renderNode } from '../lib/render'
import { errorMessage, namedPlugin } from '../lib/util'
import type { TableColumn } from '../components/table/types'

function editable(col: TableColumn | undefined): boolean {
  if (!col) return false
  return col.edit === true || (!!col.edit && typeof col.edit === 'object' && col.edit.enable === true)
}

export function rowEdit() {
  return namedPlugin('rowEdit', ({ exposed }: { exposed: any }) => {
    const key = () => exposed.config.rowKey || 'id'
    // Rows being edited, by key: the copy to restore and whether a save runs.
    const editing = reactive(new Map<any, { copy: any; saving: boolean }>())
    const columnOf = (column: any): TableColumn | undefined =>
      (exposed.config.columns as TableColumn[]).find((c) => c?.prop && c.prop === column?.property)

    function start(row: any) {
      if (!editing.has(row[key()])) editing.set(row[key()], { copy: cloneDeep(toRaw(row)), saving: false })
    }

    function cancel(row: any) {
      const state = editing.get(row[key()])
      if (state) Object.assign(row, state.copy)
      editing.delete(row[key()])
    }

    async function save(row: any) {
      const state = editing.get(row[key()])
      if (!state) return
      const crud = exposed.crud
      state.saving = true
      try {
        await crud.service[crud.dict.api.update](cloneDeep(toRaw(row)))
        ElMessage.success(t('操作成功'))
        editing.delete(row[key()])
      } catch (err) {
        ElMessage.error(errorMessage(err))
        state.saving = false
      }
    }

    exposed.interceptors.push((kind: 'cell' | 'op', col: TableColumn, scope: any) => {
      const state = editing.get(scope.row?.[key()])
      if (!state) return undefined
      if (kind === 'op') {
        return [
          h(ElButton, { text: true, type: 'success', loading: state.saving, onClick: () => save(scope.row) }, () => t('保存')),
          h(ElButton, { text: true, onClick: () => cancel(scope.row) }, () => t('取消')),
        ]
      }
      if (!editable(col)) return undefined
      const own = typeof col.edit === 'object' ? col.edit.component : undefined
      return renderNode(own ?? { name: 'el-input', props: { clearable: true, placeholder: t('请输入') } }, {
        scope: scope.row,
        prop: col.prop,
      })
    })

    exposed.events.on('cell-click', ({ row, column, cell }: any) => {
      if (!editable(columnOf(column)) || editing.has(row[key()])) return
      start(row)
      void nextTick(() => (cell?.querySelector?.('input, textarea') as HTMLElement | null)?.focus())
    })
  })
}
