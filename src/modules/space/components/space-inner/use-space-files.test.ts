// The file space's rules: the request it keeps, the numbered selection and its limit, deletion
// that waits for the server, and files uploaded into the current category.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toRaw } from 'vue'
import { ElMessage, ElMessageBox } from 'element-plus'
import { service } from '/@/service'
import { acceptType, useSpaceFiles, type SpaceFile } from './use-space-files'

vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

const file = (id: number): SpaceFile => ({ id, uid: `u${id}`, url: `https://cdn.test/${id}.png`, name: `${id}.png`, type: 'image', progress: 100, preload: '' })

let messages: Record<'error' | 'success' | 'warning', any>
let page: any

beforeEach(() => {
  messages = {
    error: vi.spyOn(ElMessage, 'error').mockImplementation((() => {}) as any),
    success: vi.spyOn(ElMessage, 'success').mockImplementation((() => {}) as any),
    warning: vi.spyOn(ElMessage, 'warning').mockImplementation((() => {}) as any),
  }
  page = vi.spyOn(service.space.info, 'page').mockImplementation((async (p: any) => ({
    list: [file(1), file(2), file(3)],
    pagination: { page: p.page, size: p.size, total: 3 },
  })) as any)
})
afterEach(() => vi.restoreAllMocks())

function setup(limit = 99, accept?: string) {
  const selectionChange = vi.fn()
  const removed = vi.fn()
  const files = useSpaceFiles(() => ({ limit, accept }), { selectionChange, removed })
  return { files, selectionChange, removed }
}

describe('file space', () => {
  it.each([
    ['image/*', 'image'],
    ['video/*,audio/*', 'video'],
    ['*/*', undefined],
    [undefined, undefined],
  ])('accept %s lists the type %s', (accept, type) => {
    expect(acceptType(accept)).toBe(type)
  })

  it('keeps the request between loads: category, type, page size 20, the page asked for, newest first', async () => {
    const { files } = setup(99, 'image/*')
    const sorted = { order: 'createTime', sort: 'desc' }
    await files.refresh({ classifyId: 4, page: 1 })
    expect(page).toHaveBeenLastCalledWith({ type: 'image', ...sorted, page: 1, size: 20, total: 0, classifyId: 4 })
    await files.refresh({ page: 2 })
    expect(page).toHaveBeenLastCalledWith({ type: 'image', ...sorted, page: 2, size: 20, total: 3, classifyId: 4 })
    expect(files.list.value.map((f) => f.id)).toEqual([1, 2, 3])
    expect(files.pagination.page).toBe(2)

    page.mockRejectedValueOnce({ message: '服务器错误' })
    await files.refresh({ page: 1 })
    expect(messages.error).toHaveBeenCalledWith('服务器错误')
    expect(files.list.value).toHaveLength(3)
    expect(files.loading.value).toBe(false)
  })

  it('numbers the selection, replaces it at limit 1, warns at the limit, and ignores tiles without an address', async () => {
    const { files, selectionChange } = setup(2)
    await files.refresh({ page: 1 })
    const [a, b, c] = files.list.value
    files.toggle(b)
    files.toggle(a)
    expect([files.place(a), files.place(b), files.place(c)]).toEqual([2, 1, 0])
    files.toggle(c)
    expect(messages.warning).toHaveBeenCalledWith('最多只能选择2个文件')
    files.toggle(b)
    expect([files.place(a), files.place(b)]).toEqual([1, 0])
    expect(selectionChange).toHaveBeenLastCalledWith([a])
    files.toggle({ uid: 'busy', url: '', type: 'image', progress: 30, preload: '' })
    expect(files.selection.value).toEqual([a])

    const single = setup(1).files
    await single.refresh({ page: 1 })
    single.toggle(single.list.value[0])
    single.toggle(single.list.value[1])
    expect(single.selection.value.map((f) => f.id)).toEqual([2])
  })

  it('deleting asks, sends first, and only on the server\'s success says so and drops the files', async () => {
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    let answer!: (v?: unknown) => void
    const del = vi.spyOn(service.space.info, 'delete').mockImplementation((() => new Promise((r) => (answer = r))) as any)
    const { files, removed } = setup()
    await files.refresh({ page: 1 })
    const [a, b, c] = files.list.value
    files.toggle(a)
    files.toggle(c)
    const pending = files.remove([c])
    await vi.waitFor(() => expect(del).toHaveBeenCalledWith({ ids: [3] }))
    expect(confirm).toHaveBeenCalledWith('此操作将删除文件, 是否继续?', '提示', { type: 'warning' })
    // Nothing is said or dropped before the server has answered.
    expect(messages.success).not.toHaveBeenCalled()
    expect(files.list.value).toHaveLength(3)
    answer()
    await pending
    expect(messages.success).toHaveBeenCalledWith('删除成功')
    expect(files.list.value).toEqual([a, b])
    expect(files.selection.value).toEqual([a])
    expect(files.pagination.total).toBe(2)
    expect(removed).toHaveBeenCalledWith([c])

    // Deleting a tile that is not selected leaves the selection as it was.
    del.mockResolvedValueOnce(undefined as any)
    await files.remove([b])
    expect(files.selection.value).toEqual([a])
  })

  it('a refused delete shows the server\'s message and keeps the files and the selection', async () => {
    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    vi.spyOn(service.space.info, 'delete').mockRejectedValue({ message: '文件被引用' })
    const { files, removed } = setup()
    await files.refresh({ page: 1 })
    files.toggle(files.list.value[0])
    await files.remove([...files.selection.value])
    expect(messages.error).toHaveBeenCalledWith('文件被引用')
    expect(messages.success).not.toHaveBeenCalled()
    expect(files.list.value).toHaveLength(3)
    expect(files.selection.value).toHaveLength(1)
    expect(removed).not.toHaveBeenCalled()
  })

  it('a tile without a stored record (a failed upload) goes without a request', async () => {
    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    const del = vi.spyOn(service.space.info, 'delete')
    const { files } = setup()
    const failed: SpaceFile = { uid: 'x', url: '', type: 'image', progress: 100, preload: '', error: '403 Access Denied' }
    files.uploading(failed)
    await files.remove([failed])
    expect(del).not.toHaveBeenCalled()
    expect(files.list.value).toEqual([])
  })

  it('an uploaded file goes to the category chosen when it started, and the tile takes the new id', async () => {
    const add = vi.spyOn(service.space.info, 'add').mockResolvedValue({ id: 42 } as any)
    const { files } = setup()
    await files.refresh({ classifyId: 7, page: 1 })
    const item: SpaceFile = { uid: 'u9', size: 5, name: 'a.png', type: 'image', progress: 0, url: '', preload: '', error: '' }
    files.uploading(item)
    expect(toRaw(files.list.value[0])).toBe(item)
    await files.refresh({ classifyId: 8, page: 1 })
    Object.assign(item, { url: 'https://cdn.test/a.png', preload: 'https://cdn.test/a.png', progress: 100, key: 'k', fileId: 'f' })
    await files.uploaded(item)
    expect(add).toHaveBeenCalledWith({
      classifyId: 7, uid: 'u9', size: 5, name: 'a.png', type: 'image', progress: 100,
      url: 'https://cdn.test/a.png', preload: 'https://cdn.test/a.png', error: '', key: 'k', fileId: 'f',
    })
    expect(item.id).toBe(42)
    // Its tile left with its category: the footer of the category shown does not count it.
    expect(files.pagination.total).toBe(3)

    const shown: SpaceFile = { uid: 'u10', size: 5, name: 'b.png', type: 'image', progress: 100, url: 'https://cdn.test/b.png', preload: '', error: '' }
    files.uploading(shown)
    await files.uploaded(shown)
    expect(files.pagination.total).toBe(4)

    add.mockRejectedValueOnce({ message: '空间已满' })
    await files.uploaded({ ...item, id: undefined })
    expect(messages.error).toHaveBeenCalledWith('空间已满')
  })
})
