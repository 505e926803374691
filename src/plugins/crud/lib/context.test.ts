import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ElMessage } from 'element-plus'
import { PAGE_ROWS } from '/@/service/reply-rows'
import { createCrud } from './context'
import { setCrudConfig } from './settings'
import { deferred, fakeService, settle, spyMessages } from '../test/helpers'

function box() {
  return {
    confirm: () => (document.querySelector('.el-message-box__btns .el-button--primary') as HTMLElement).click(),
    cancel: () => (document.querySelector('.el-message-box__btns .el-button:not(.el-button--primary)') as HTMLElement).click(),
    text: () => document.querySelector('.el-message-box')?.textContent ?? '',
  }
}

describe('CRUD context', () => {
  let error: any
  let success: any

  beforeEach(() => {
    setCrudConfig({ dict: { sort: { prop: 'order', order: 'sort' } } })
    ;({ error, success } = spyMessages())
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('keeps given parameters, clears those given empty, and sends them under the server names', async () => {
    const service = fakeService()
    const crud = createCrud({ options: { service } })
    await crud.refresh({ status: 1, keyWord: 'ab', order: 'desc', prop: 'createTime' })
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 20, status: 1, keyWord: 'ab', sort: 'desc', order: 'createTime' })

    await crud.refresh({ status: '', keyWord: undefined, page: 3 })
    expect(crud.params).toEqual({ page: 3, size: 20, order: 'desc', prop: 'createTime' })
    expect(service.page).toHaveBeenLastCalledWith({ page: 3, size: 20, sort: 'desc', order: 'createTime' })
  })

  it.each([
    ['the older reply arrives first', ['first', 'second']],
    ['the older reply arrives last', ['second', 'first']],
  ] as const)('shows only the newest reply when %s; loading ends with the newest; the older call settles quietly', async (_name, order) => {
    const replies = { first: deferred<any>(), second: deferred<any>() }
    const service = fakeService([], { page: vi.fn().mockReturnValueOnce(replies.first.promise).mockReturnValueOnce(replies.second.promise) })
    const crud = createCrud({ options: { service } })
    const shown: any[] = []
    crud.mitt.on('crud.refresh', (r) => shown.push(r.list))

    const calls = { first: crud.refresh(), second: crud.refresh() }
    let newestAnswered = false
    for (const which of order) {
      replies[which].resolve({ list: [{ id: which }], pagination: { page: 1, size: 20, total: 1 } })
      newestAnswered ||= which === 'second'
      await settle()
      // Loading ends with the newest request, whatever the older one does.
      expect(crud.loading).toBe(!newestAnswered)
    }
    await expect(calls.first).resolves.toBeUndefined()
    await expect(calls.second).resolves.toMatchObject({ list: [{ id: 'second' }] })
    expect(shown).toEqual([[{ id: 'second' }]])
    expect(crud.loading).toBe(false)
  })

  it('drops a superseded failure without a message, and reports the newest failure once', async () => {
    const first = deferred<any>()
    const second = deferred<any>()
    const service = fakeService([], { page: vi.fn().mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise) })
    const crud = createCrud({ options: { service } })
    const p1 = crud.refresh()
    const p2 = crud.refresh()
    first.reject({ code: 1001, message: 'old failure' })
    await expect(p1).resolves.toBeUndefined()
    expect(error).not.toHaveBeenCalled()

    second.reject({ code: 1001, message: 'server says no' })
    await expect(p2).rejects.toMatchObject({ message: 'server says no' })
    expect(error).toHaveBeenCalledTimes(1)
    expect(error).toHaveBeenCalledWith('server says no')
    expect(crud.loading).toBe(false)
  })

  it('a failed refresh nobody waits for causes no unhandled rejection', async () => {
    const service = fakeService([], { page: vi.fn().mockRejectedValue({ message: 'down' }) })
    const crud = createCrud({ options: { service } })
    void crud.refresh()
    await settle()
    expect(error).toHaveBeenCalledWith('down')
    expect(crud.loading).toBe(false)
  })

  it.each([
    ['a plain list', [{ id: 1 }, { id: 2 }], { list: [{ id: 1 }, { id: 2 }], pagination: { page: 1, size: 20, total: 2 } }],
    ['a reply without a list', { total: 5 }, { list: [], pagination: { page: 1, size: 20, total: 0 } }],
    ['null', null, { list: [], pagination: { page: 1, size: 20, total: 0 } }],
    [
      'pagination without numbers and a null row',
      { list: [{ id: 1 }, null, 7], pagination: { page: 'x', size: null, total: 'many' }, sum: 9 },
      { list: [{ id: 1 }], pagination: { page: 1, size: 20, total: 1 }, sum: 9 },
    ],
    [
      'pagination under other names',
      { list: [], pagination: { currentPage: '2', pageSize: 10, total: '31' } },
      { list: [], pagination: { page: 2, size: 10, total: 31 } },
    ],
  ])('takes %s as rows and pagination', async (_name, reply, expected) => {
    const crud = createCrud({ options: { service: fakeService([], { page: vi.fn().mockResolvedValue(reply) }) } })
    const shown = await crud.refresh()
    expect(shown).toMatchObject(expected)
    expect(crud.loading).toBe(false)
  })

  it('lets a page refresh through its own hook with next, done and render', async () => {
    const service = fakeService([{ id: 1 }])
    const onRefresh = vi.fn(async (params: any, { next, render, done }: any) => {
      if (params.mode === 'own') render([{ id: 9 }], { page: 1, size: 1, total: 1 })
      else if (params.mode === 'none') done()
      else await next({ ...params, extra: true })
    })
    const crud = createCrud({ options: { service, onRefresh } })
    await expect(crud.refresh()).resolves.toMatchObject({ list: [{ id: 1 }] })
    expect(service.page).toHaveBeenLastCalledWith(expect.objectContaining({ extra: true }))
    await expect(crud.refresh({ mode: 'own' })).resolves.toMatchObject({ list: [{ id: 9 }], pagination: { total: 1 } })
    await expect(crud.refresh({ mode: 'none' })).resolves.toBeUndefined()
    expect(crud.loading).toBe(false)
  })

  it('a page hook that fails before asking ends the loading and shows the failure', async () => {
    const crud = createCrud({ options: { service: fakeService(), onRefresh: async () => Promise.reject(new Error('own request failed')) } })
    await expect(crud.refresh()).rejects.toThrow('own request failed')
    expect(crud.loading).toBe(false)
    expect(error).toHaveBeenCalledWith('own request failed')
  })

  it('merges permissions: defaults, then the service’s own, then the page’s', () => {
    const service = { ...fakeService(), _permission: { add: false, delete: true, page: true } }
    expect(createCrud({ options: { service } }).permission).toMatchObject({ add: false, delete: true, update: true, info: true })
    const page = createCrud({ options: { service, permission: { delete: false } } })
    expect(page.getPermission('delete')).toBe(false)
    expect(page.getPermission('add')).toBe(false)
    const byFunction = createCrud({ options: { service, permission: (crud) => ({ add: crud.getPermission('update') }) } })
    expect(byFunction.getPermission('add')).toBe(true)
    expect(createCrud({ options: { service: fakeService() } }).getPermission('delete')).toBe(true)
  })

  it.each([
    ['a page', (n: number) => ({ list: Array.from({ length: n }, (_, i) => ({ id: i })), pagination: { page: 1, size: 10, total: n } })],
    ['a plain list', (n: number) => Array.from({ length: n }, (_, i) => ({ id: i }))],
  ])('draws %s of more rows than asked for up to the page bound, and says so when it cuts', async (_name, reply) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const message = vi.spyOn(ElMessage, 'warning').mockImplementation((() => {}) as any)
    const page = vi.fn(async (): Promise<unknown> => reply(100000))
    const service = fakeService([], { page })
    const crud = createCrud({ options: { service } })
    const shown = await crud.refresh({ size: 10 })
    expect(shown?.list).toHaveLength(PAGE_ROWS)
    expect(shown?.list[PAGE_ROWS - 1]).toEqual({ id: PAGE_ROWS - 1 })
    expect(warn).toHaveBeenCalledWith(expect.stringContaining(`100000 rows where at most ${PAGE_ROWS} are drawn`))
    expect(message).toHaveBeenCalledWith(`返回的数据过多（100000 条），页面只显示前 ${PAGE_ROWS} 条`)
    warn.mockClear()
    message.mockClear()
    // Twenty projects with an article each: forty rows, all drawn, nothing said.
    page.mockResolvedValueOnce(reply(40))
    expect((await crud.refresh({ size: 20 }))?.list).toHaveLength(40)
    expect(warn).not.toHaveBeenCalled()
    expect(message).not.toHaveBeenCalled()
  })

  it('grants a name outside the six defaults unless the service or the page set it', () => {
    const service = { ...fakeService(), _permission: { restore: false, publish: true } }
    const crud = createCrud({ options: { service, permission: { export: false } } })
    expect(crud.getPermission('restore')).toBe(false)
    expect(crud.getPermission('publish')).toBe(true)
    expect(crud.getPermission('export')).toBe(false)
    expect(crud.getPermission('sync')).toBe(true)
    expect(createCrud({ options: { service: fakeService() } }).getPermission('restore')).toBe(true)
  })

  it('takes over the operations of a class-based service, bound to it', async () => {
    class Service {
      namespace = 'admin/x'
      seen: any[] = []
      page(p: any) {
        this.seen.push(p)
        return Promise.resolve([])
      }
    }
    const svc = new Service()
    const crud = createCrud({ options: { service: svc } })
    await crud.refresh()
    expect(svc.seen).toHaveLength(1)
    expect(crud.service.namespace).toBe('admin/x')
  })

  describe('delete', () => {
    it('asks, sends the ids of all rows in one request, says so and refreshes', async () => {
      const service = fakeService()
      const crud = createCrud({ options: { service } })
      crud.rowDelete({ id: 1 }, { id: 2 }, { id: 3 })
      await settle()
      expect(box().text()).toContain('此操作将永久删除选中数据，是否继续？')
      box().confirm()
      await settle(5)
      expect(service.delete).toHaveBeenCalledTimes(1)
      expect(service.delete).toHaveBeenCalledWith({ ids: [1, 2, 3] })
      expect(success).toHaveBeenCalledWith('删除成功')
      expect(service.page).toHaveBeenCalledTimes(1)
    })

    it('sends nothing when the operator cancels', async () => {
      const service = fakeService()
      const crud = createCrud({ options: { service } })
      crud.rowDelete({ id: 1 })
      await settle()
      box().cancel()
      await settle(5)
      expect(service.delete).not.toHaveBeenCalled()
    })

    it('shows the server’s message on failure and does not refresh', async () => {
      const service = fakeService([], { delete: vi.fn().mockRejectedValue({ message: 'in use' }) })
      const crud = createCrud({ options: { service } })
      crud.rowDelete({ id: 1 })
      await settle()
      box().confirm()
      await settle(5)
      expect(error).toHaveBeenCalledWith('in use')
      expect(service.page).not.toHaveBeenCalled()
    })

    it('a page hook receives the rows and may add fields to the request', async () => {
      const service = fakeService()
      const crud = createCrud({
        options: { service, onDelete: (rows, { next }) => next({ ids: rows.map((r) => r.uid), force: true }) },
      })
      crud.rowDelete({ id: 1, uid: 'a' })
      await settle()
      box().confirm()
      await settle(5)
      expect(service.delete).toHaveBeenCalledWith({ ids: ['a'], force: true })
    })
  })

  it('forwards row operations to whoever answers the proxy', () => {
    const crud = createCrud({ options: { service: fakeService() } })
    const calls: any[] = []
    crud.mitt.on('crud.proxy', (e) => calls.push([e.name, e.data]))
    crud.rowEdit({ id: 1 })
    crud.rowAdd()
    crud.rowAppend({ name: 'x' })
    expect(calls).toEqual([
      ['edit', [{ id: 1 }]],
      ['add', []],
      ['append', [{ name: 'x' }]],
    ])
  })
})
