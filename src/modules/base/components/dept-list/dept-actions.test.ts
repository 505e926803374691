import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { ElMessage, ElMessageBox } from 'element-plus'
import { service } from '/@/service'
import { deleteDept, saveDept, saveOrder } from './dept-actions'
import { deptTree, type Dept } from './dept-tree'

const tree = () =>
  deptTree([
    { id: 1, name: '总公司', parentId: null },
    { id: 2, name: '研发部', parentId: 1 },
  ])

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  vi.spyOn(ElMessage, 'success').mockImplementation((() => undefined) as any)
  vi.spyOn(ElMessage, 'error').mockImplementation((() => undefined) as any)
})
afterEach(() => vi.restoreAllMocks())

describe('department deletion', () => {
  it.each([
    ['"直接删除" deletes the users too', () => Promise.resolve('confirm'), 'deleted', { ids: [2], deleteUser: true }],
    ['"保留用户" hands the users to the parent', () => Promise.reject('cancel'), 'moved', { ids: [2], deleteUser: false }],
    ['closing the question sends nothing', () => Promise.reject('close'), 'kept', undefined],
  ])('%s', async (_what, answer, outcome, sent) => {
    const steps: string[] = []
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockImplementation(answer as any)
    const alert = vi.spyOn(ElMessageBox, 'alert').mockImplementation((async () => steps.push('notice')) as any)
    vi.mocked(ElMessage.success).mockImplementation((() => steps.push('message')) as any)
    const remove = vi.spyOn(service.base.sys.department, 'delete').mockResolvedValue(null as any)
    const reload = vi.fn(async () => void steps.push('reload'))
    const dept: Dept = { id: 2, name: '研发部', parentId: 1 }

    expect(await deleteDept(dept, tree(), reload)).toBe(outcome)
    // The tree is reloaded before anything is said about the deletion.
    expect(steps).toEqual({ deleted: ['reload', 'message'], moved: ['reload', 'notice'], kept: [] }[outcome])
    expect(confirm.mock.calls[0][0]).toBe('此操作将会删除 “研发部” 部门的所有用户，是否确认？')
    expect(confirm.mock.calls[0][2]).toMatchObject({ confirmButtonText: '直接删除', cancelButtonText: '保留用户', distinguishCancelAndClose: true })
    expect(remove.mock.calls.map((c) => c[0])).toEqual(sent ? [sent] : [])
    // The transfer notice names the parent from the tree: the record carries no parentName.
    expect(alert.mock.calls.map((c) => [c[0], c[1]])).toEqual(outcome === 'moved' ? [['“研发部” 部门的用户已成功转移到 “总公司” 部门。', '删除成功']] : [])
    expect(vi.mocked(ElMessage.success).mock.calls.map((c) => c[0])).toEqual(outcome === 'deleted' ? ['删除成功'] : [])
  })

  it("shows the server's message when the deletion fails", async () => {
    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    vi.spyOn(service.base.sys.department, 'delete').mockRejectedValue({ message: '部门下还有子部门' })
    const reload = vi.fn()
    expect(await deleteDept({ id: 2, name: '研发部', parentId: 1 }, tree(), reload)).toBe('failed')
    expect(ElMessage.error).toHaveBeenCalledWith('部门下还有子部门')
    expect(reload).toHaveBeenCalledTimes(1)
  })
})

describe('order and form saves', () => {
  it('saves the order only after the question, and reports a failure', async () => {
    const order = vi.spyOn(service.base.sys.department, 'order').mockResolvedValue(null as any)
    vi.spyOn(ElMessageBox, 'confirm').mockRejectedValueOnce('cancel')
    expect(await saveOrder(tree())).toBe(false)
    expect(order).not.toHaveBeenCalled()

    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    expect(await saveOrder(tree())).toBe(true)
    expect(order).toHaveBeenCalledWith([
      { id: 1, parentId: null, orderNum: 0 },
      { id: 2, parentId: 1, orderNum: 1 },
    ])
    expect(ElMessage.success).toHaveBeenCalledWith('更新排序成功')

    order.mockRejectedValueOnce({ message: 'no' })
    expect(await saveOrder(tree())).toBe(true)
    expect(ElMessage.error).toHaveBeenCalledWith('no')
  })

  it('adds without an id and updates with one, sending only the department fields', async () => {
    const add = vi.spyOn(service.base.sys.department, 'add').mockResolvedValue({ id: 9 } as any)
    const update = vi.spyOn(service.base.sys.department, 'update').mockRejectedValue({ message: '名称重复' })
    expect(await saveDept({ parentId: 1, name: '新部门', orderNum: 3, parentName: '总公司' } as any)).toBe(true)
    expect(add).toHaveBeenCalledWith({ parentId: 1, name: '新部门', orderNum: 3 })
    expect(ElMessage.success).toHaveBeenCalledWith('新增部门 “新部门” 成功')
    expect(await saveDept({ id: 2, parentId: 1, name: '研发', orderNum: 0 })).toBe(false)
    expect(update).toHaveBeenCalledWith({ id: 2, parentId: 1, name: '研发', orderNum: 0 })
    expect(ElMessage.error).toHaveBeenCalledWith('名称重复')
  })
})
