// Loading, paging, selecting, saving and deleting groups, without a browser.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ElMessage, ElMessageBox } from 'element-plus'
import { flushPromises } from '@vue/test-utils'
import { useGroupList, GROUP_PAGE_SIZE } from './use-group-list'
import type { GroupItem, ViewGroupOptions } from './types'

/** A paged service over `rows`, answering like the server (keyword over names). */
function pagedService(rows: GroupItem[]) {
  return {
    page: vi.fn(async (p: any) => {
      const hit = rows.filter((r) => !p.keyWord || String(r.name).includes(p.keyWord))
      return { list: hit.slice((p.page - 1) * p.size, p.page * p.size), pagination: { page: p.page, size: p.size, total: hit.length } }
    }),
    add: vi.fn(async (_data: any) => ({ id: 999 })),
    update: vi.fn(async (_data: any) => null),
    delete: vi.fn(async (_data: any) => null),
  }
}

const groups = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1, name: `g${i + 1}` }))

let messages: { error: any; success: any }

beforeEach(() => {
  messages = {
    error: vi.spyOn(ElMessage, 'error').mockImplementation((() => {}) as any),
    success: vi.spyOn(ElMessage, 'success').mockImplementation((() => {}) as any),
  }
})
afterEach(() => vi.restoreAllMocks())

describe('group list', () => {
  it('list mode: page 1 with the view\'s request, more pages appended, refresh starts again at page 1', async () => {
    const service = pagedService(groups(120))
    const onSelect = vi.fn()
    const g = useGroupList(() => ({ service, data: { kind: 'x' }, onSelect }) as ViewGroupOptions)

    await g.refresh()
    expect(service.page).toHaveBeenLastCalledWith({ order: 'createTime', sort: 'asc', page: 1, size: GROUP_PAGE_SIZE, kind: 'x', keyWord: undefined })
    expect(g.list.value).toHaveLength(50)
    expect(g.selected.value?.id).toBe(1)
    expect(onSelect).toHaveBeenCalledWith(g.list.value[0])

    g.more()
    await flushPromises()
    g.more()
    await flushPromises()
    expect(g.list.value.map((e) => e.id)).toEqual(groups(120).map((e) => e.id))
    expect(g.finished.value).toBe(true)
    g.more()
    await flushPromises()
    expect(service.page).toHaveBeenCalledTimes(3)
    // Appended pages keep the selection without selecting again.
    expect(onSelect).toHaveBeenCalledTimes(1)

    await g.refresh()
    expect(service.page).toHaveBeenLastCalledWith(expect.objectContaining({ page: 1 }))
    expect(g.list.value.map((e) => e.id)).toEqual(groups(50).map((e) => e.id))
    expect(g.finished.value).toBe(false)
  })

  it('keeps the selected group across loads (by id), else takes the first; an empty list selects none', async () => {
    const rows = groups(3)
    const service = pagedService(rows)
    const onSelect = vi.fn()
    const g = useGroupList(() => ({ service, onSelect }))
    await g.refresh()
    g.select(g.list.value[2])
    rows[2].name = 'renamed'
    await g.refresh()
    expect(g.selected.value).toBe(g.list.value[2])
    expect(g.selected.value?.name).toBe('renamed')

    rows.splice(0)
    onSelect.mockClear()
    await g.refresh()
    expect(g.selected.value).toBeUndefined()
    expect(onSelect).not.toHaveBeenCalled()
  })

  it('the keyword and the given parameters go with every later load', async () => {
    const service = pagedService([{ id: 1, name: 'apple' }, { id: 2, name: 'pear' }])
    const g = useGroupList(() => ({ service }))
    g.keyWord.value = 'pe'
    await g.refresh({ page: 1, classify: 7 })
    expect(g.list.value.map((e) => e.name)).toEqual(['pear'])
    await g.refresh()
    expect(service.page).toHaveBeenLastCalledWith(expect.objectContaining({ keyWord: 'pe', classify: 7, page: 1 }))
  })

  it('only the newest load is shown; a failed load shows the message and keeps the list', async () => {
    const service = pagedService(groups(2))
    const g = useGroupList(() => ({ service }))
    await g.refresh()
    let release!: (v: unknown) => void
    service.page.mockImplementationOnce(() => new Promise((r) => (release = r)) as any)
    const slow = g.refresh()
    service.page.mockResolvedValueOnce({ list: [{ id: 9, name: 'new' }], pagination: { total: 1 } } as any)
    await g.refresh()
    release({ list: [{ id: 8, name: 'old' }], pagination: { total: 1 } })
    await slow
    expect(g.list.value.map((e) => e.id)).toEqual([9])
    expect(g.loading.value).toBe(false)

    service.page.mockRejectedValueOnce({ message: '服务器错误' })
    await g.refresh()
    expect(messages.error).toHaveBeenCalledWith('服务器错误')
    expect(g.list.value.map((e) => e.id)).toEqual([9])
    expect(g.loading.value).toBe(false)
  })

  it('tree mode: the service\'s list hung under parentId in orderNum order', async () => {
    const list = vi.fn(async () => [
      { id: 1, name: 'root-b', parentId: null, orderNum: 2 },
      { id: 2, name: 'root-a', parentId: null, orderNum: 1 },
      { id: 3, name: 'leaf-2', parentId: 2, orderNum: 2 },
      { id: 4, name: 'leaf-1', parentId: 2, orderNum: 1 },
      { id: 5, name: 'orphan', parentId: 77, orderNum: 0 },
    ])
    const g = useGroupList(() => ({ service: { list }, tree: {} }))
    await g.refresh()
    expect(list).toHaveBeenCalledWith(expect.objectContaining({ order: 'createTime', sort: 'asc', page: 1, size: GROUP_PAGE_SIZE }))
    const names = (nodes: GroupItem[]): any[] => nodes.map((n) => (n.children?.length ? [n.name, names(n.children)] : n.name))
    expect(names(g.list.value)).toEqual(['orphan', ['root-a', ['leaf-1', 'leaf-2']], 'root-b'])
    expect(g.finished.value).toBe(true)
    // The selection is found again deep in the tree.
    g.select(g.list.value[1].children![1])
    await g.refresh()
    expect(g.selected.value?.name).toBe('leaf-2')
  })

  it('saving adds or updates, says so and loads again; a failure rejects and changes nothing', async () => {
    const service = pagedService(groups(2))
    const g = useGroupList(() => ({ service }))
    await g.refresh()
    await g.save(undefined, { name: 'fresh' })
    expect(service.add).toHaveBeenCalledWith({ name: 'fresh' })
    const item = g.list.value[1]
    await g.save(item, { name: 'renamed' })
    expect(service.update).toHaveBeenCalledWith(expect.objectContaining({ id: 2, name: 'renamed' }))
    expect(messages.success).toHaveBeenCalledWith('保存成功')

    service.update.mockRejectedValueOnce({ message: '名称重复' })
    const other = g.list.value[0]
    await expect(g.save(other, { name: 'dup' })).rejects.toMatchObject({ message: '名称重复' })
    expect(other.name).toBe('g1')
  })

  it('deleting asks first, sends the ids, and selects the first group when the selected one went', async () => {
    const rows = groups(3)
    const service = pagedService(rows)
    service.delete.mockImplementation(async ({ ids }: any) => {
      rows.splice(rows.findIndex((r) => r.id === ids[0]), 1)
      return null
    })
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    const g = useGroupList(() => ({ service }))
    await g.refresh()
    g.select(g.list.value[1])
    await g.remove(g.list.value[1])
    expect(confirm).toHaveBeenCalledWith('此操作将会删除选择的数据，是否继续？', '提示', { type: 'warning' })
    expect(service.delete).toHaveBeenCalledWith({ ids: [2] })
    expect(messages.success).toHaveBeenCalledWith('删除成功')
    expect(g.selected.value?.id).toBe(1)

    // A refusal keeps the list; a cancelled question sends nothing.
    service.delete.mockRejectedValueOnce({ message: '不能删除' })
    await g.remove(g.list.value[0])
    expect(messages.error).toHaveBeenCalledWith('不能删除')
    expect(g.list.value.map((e) => e.id)).toEqual([1, 3])
    confirm.mockRejectedValueOnce('cancel')
    await g.remove(g.list.value[0])
    expect(service.delete).toHaveBeenCalledTimes(2)
  })

  it('onDelete takes over the request; permissions come from the service\'s grants', async () => {
    const service = { ...pagedService(groups(1)), _permission: { add: true, update: false } }
    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    const onDelete = vi.fn((item: GroupItem, { next }: any) => next({ ids: [item.id], force: true }))
    const g = useGroupList(() => ({ service, onDelete }))
    await g.refresh()
    await g.remove(g.list.value[0])
    await flushPromises()
    expect(service.delete).toHaveBeenCalledWith({ ids: [1], force: true })
    expect([g.allowed('add'), g.allowed('update'), g.allowed('delete')]).toEqual([true, false, true])
  })
})
