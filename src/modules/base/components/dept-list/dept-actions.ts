// The department tree's server steps with their questions and messages. Each resolves when done
// and never rejects.
import { ElMessage, ElMessageBox } from 'element-plus'
import { t } from '/#/i18n'
import { service } from '/@/service'
import { errorText } from '/@/service/request'
import { orderPayload, parentNameOf, type Dept, type IdNode } from './dept-tree'

/** "直接删除" → true, "保留用户" → false, the box closed (mark, Escape) → undefined. */
export async function askDeleteUsers(dept: Dept): Promise<boolean | undefined> {
  try {
    await ElMessageBox.confirm(t('此操作将会删除 “{name}” 部门的所有用户，是否确认？', { name: dept.name }), t('提示'), {
      type: 'warning',
      confirmButtonText: t('直接删除'),
      cancelButtonText: t('保留用户'),
      distinguishCancelAndClose: true,
    })
    return true
  } catch (action) {
    return action === 'cancel' ? false : undefined
  }
}

export type DeleteOutcome = 'deleted' | 'moved' | 'failed' | 'kept'

/**
 * Asks and deletes, then reloads the tree (also after a failure: the tree may have changed under
 * the operator) before anything is said, so a gone department is gone from the tree and the user
 * table's title when the notice shows. With the users kept, the server moves them to the parent
 * department, which the notice names (taken from the tree as it was, the record may lack it). A
 * failure shows the server's message.
 */
export async function deleteDept(dept: Dept, tree: Dept[], reload: () => unknown): Promise<DeleteOutcome> {
  const deleteUser = await askDeleteUsers(dept)
  if (deleteUser === undefined) return 'kept'
  const parentName = parentNameOf(dept, tree)
  try {
    await service.base.sys.department.delete({ ids: [dept.id], deleteUser } as any)
  } catch (err) {
    ElMessage.error(errorText(err))
    await reload()
    return 'failed'
  }
  await reload()
  if (deleteUser) {
    ElMessage.success(t('删除成功'))
    return 'deleted'
  }
  const text = t('“{name}” 部门的用户已成功转移到 “{parentName}” 部门。', { name: dept.name, parentName })
  // The answer to the notice changes nothing; closing it is as good as confirming it.
  await ElMessageBox.alert(text, t('删除成功'), { type: 'success' }).catch(() => undefined)
  return 'moved'
}

/** Asks, then saves the tree's order. False when the operator declined (sort mode stays on). */
export async function saveOrder(roots: IdNode[]): Promise<boolean> {
  try {
    await ElMessageBox.confirm(t('部门架构已发生改变，是否保存？'), t('提示'), { type: 'warning' })
  } catch {
    return false
  }
  try {
    await service.base.sys.department.order(orderPayload(roots) as any)
    ElMessage.success(t('更新排序成功'))
  } catch (err) {
    ElMessage.error(errorText(err))
  }
  return true
}

/** Saves the department form: add without an id, update with one. False (form stays) on failure. */
export async function saveDept(data: { id?: number; parentId?: number | null; name: string; orderNum?: number }): Promise<boolean> {
  const record = { id: data.id, parentId: data.parentId ?? null, name: data.name, orderNum: data.orderNum ?? 0 }
  try {
    if (record.id === undefined || record.id === null) {
      const { id: _id, ...fresh } = record
      await service.base.sys.department.add(fresh as any)
      ElMessage.success(t('新增部门 “{name}” 成功', { name: record.name }))
    } else {
      await service.base.sys.department.update(record as any)
      ElMessage.success(t('部门 “{name}” 已更新', { name: record.name }))
    }
    return true
  } catch (err) {
    ElMessage.error(errorText(err))
    return false
  }
}
