// The service tree: each service's calls, their requests, and their types.
import { beforeEach, describe, expect, expectTypeOf, it, vi } from 'vitest'
import type { AxiosInstance } from 'axios'
import { buildServiceTree, service, setClient } from '.'
import type { OperationRecord, PageResult } from './catalogue'

const request = vi.fn(async (c: unknown) => c)
beforeEach(() => {
  request.mockClear()
  setClient({ request } as unknown as AxiosInstance)
})

const sent = () => request.mock.calls.map((c) => c[0])

describe('service tree', () => {
  it('GET sends the payload as query, POST as body', async () => {
    await service.base.open.captcha({ height: 45, width: 150 })
    await service.base.sys.user.delete({ ids: [1, 2] })
    await service.base.sys.department.list()
    expect(sent()).toEqual([
      { method: 'GET', url: '/zorvik/admin/base/open/captcha', params: { height: 45, width: 150 } },
      { method: 'POST', url: '/zorvik/admin/base/sys/user/delete', data: { ids: [1, 2] } },
      { method: 'POST', url: '/zorvik/admin/base/sys/department/list', data: undefined },
    ])
  })

  it('an operation without a method is sent as GET; any letter case of "post" posts', async () => {
    const op = (path: string, method?: string) => ({ path, method }) as unknown as OperationRecord
    const tree = buildServiceTree({ a: { b: { namespace: 'admin/a/b', permission: {}, search: { fieldEq: [], fieldLike: [], keyWordLikeFields: [] }, x: op('/x'), y: op('/y', 'Post') } } })
    const b = (tree.a as Record<string, Record<string, (p: unknown) => Promise<unknown>>>).b
    await b.x({ q: 1 })
    await b.y({ q: 2 })
    expect(sent()).toEqual([
      { method: 'GET', url: '/zorvik/admin/a/b/x', params: { q: 1 } },
      { method: 'POST', url: '/zorvik/admin/a/b/y', data: { q: 2 } },
    ])
  })

  it('an entry offers only its own operations, each carrying its record', () => {
    const dept = service.base.sys.department as unknown as Record<string, unknown>
    expect(typeof dept.list).toBe('function')
    expect(dept.page).toBeUndefined()
    expect(dept.info).toBeUndefined()
    expect(typeof service.base.sys.department.request).toBe('function')
    expect(service.base.sys.department.permission.list).toBe('base:sys:department:list')
    expect({ ...service.base.sys.user.page }).toMatchObject({ method: 'post', path: '/page', summary: '分页查询' })
  })

  it('the root sends free-form requests below the base path', async () => {
    await service.request({ url: '/msg/list', method: 'POST', data: { a: 1 } })
    expect(sent()).toEqual([{ method: 'POST', url: '/zorvik/msg/list', data: { a: 1 } }])
  })

  it('types each service by its columns and operations', () => {
    expectTypeOf(service.base.sys.user.page).parameter(0).toMatchTypeOf<{ page?: number; size?: number; keyWord?: string } | undefined>()
    expectTypeOf(service.base.sys.user.page).returns.resolves.toMatchTypeOf<PageResult<{ id: number; username: string; phone: string | null }>>()
    expectTypeOf(service.base.sys.user.info).returns.resolves.toHaveProperty('status').toEqualTypeOf<number>()
    expectTypeOf(service.base.sys.log.page).returns.resolves.toMatchTypeOf<PageResult<{ action: string; name: string }>>()
    expectTypeOf(service.base.open.login).returns.resolves.toEqualTypeOf<{ token: string; expire: number; refreshToken: string; refreshExpire: number }>()
    expectTypeOf(service.project.text.info).returns.resolves.toHaveProperty('zhCN').toEqualTypeOf<string | null>()
    expectTypeOf(service.base.sys.department.permission).toHaveProperty('order')
    // @ts-expect-error the department service has no page operation
    void service.base.sys.department.page
    // @ts-expect-error no such service
    void service.base.sys.nothing
  })
})
