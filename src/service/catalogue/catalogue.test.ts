// The service catalogue and the service tree built from it.
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createCatalogue, permissionOf } from '/@/service/catalogue'
import { buildServiceTree } from '/@/service'
import { setClient } from '/@/service/entity'

function entries(tree: any, out: any[] = []): any[] {
  for (const v of Object.values(tree)) {
    if (v && typeof v === 'object' && !Array.isArray(v)) {
      if (typeof (v as any).namespace === 'string') out.push(v)
      else entries(v, out)
    }
  }
  return out
}

const OPS = (e: any) => Object.keys(e).filter((k) => e[k] && typeof e[k] === 'object' && typeof e[k].path === 'string')

describe('catalogue', () => {
  const { service, list } = createCatalogue()
  const all = entries(service)

  it('has 28 services and 174 operations, one description each', () => {
    expect(all).toHaveLength(28)
    expect(all.reduce((n, e) => n + OPS(e).length, 0)).toBe(174)
    expect(list).toHaveLength(28)
    expect(list.reduce((n, d) => n + d.api.length, 0)).toBe(174)
  })

  it('tree paths follow the namespaces', () => {
    expect(service.base.sys.user.namespace).toBe('admin/base/sys/user')
    expect(service.project.jsonType.namespace).toBe('admin/project/jsonType')
    for (const e of all) {
      const path = e.namespace.replace(/^admin\//, '').split('/')
      expect(path.reduce((n: any, k: string) => n[k], service)).toBe(e)
    }
  })

  it('every operation and "search" has its permission string', () => {
    for (const e of all) {
      expect(Object.keys(e.permission).sort()).toEqual(['search', ...OPS(e)].sort())
      for (const [k, p] of Object.entries(e.permission)) {
        expect(p).toBe(permissionOf(e.namespace, k))
        expect(p).toMatch(/^[a-z]+(:[A-Za-z]+)+$/)
      }
    }
    expect(service.base.sys.user.permission.add).toBe('base:sys:user:add')
    expect(service.project.text.permission.autoTransform).toBe('project:text:autoTransform')
  })

  it('operation records', () => {
    expect(service.base.open.captcha).toMatchObject({ method: 'get', path: '/captcha', summary: '验证码', prefix: '/admin/base/open', tag: '', dts: {} })
    expect(service.base.sys.user.info.method).toBe('get')
    expect(service.base.sys.user.page.method).toBe('post')
    expect(service.base.sys.department.page).toBeUndefined()
    expect(service.base.open.info).toBeUndefined()
    const open = all.flatMap((e) => OPS(e).filter((k) => e[k].ignoreToken))
    expect(open).toHaveLength(14)
  })

  it('search fields and descriptions', () => {
    expect(service.base.sys.param.search.fieldEq[0].comment).toBe('数据类型 0-字符串 1-富文本 2-文件 ')
    expect(service.user.info.search.fieldEq.map((f: any) => [f.propertyName, f.defaultValue])).toEqual([
      ['status', 1],
      ['gender', 0],
      ['loginType', 0],
    ])
    expect(service.demo.goods.search.fieldLike.map((f: any) => f.propertyName)).toEqual(['title'])
    const open = list.find((d) => d.prefix === '/admin/base/open')!
    expect(open.info.type).toEqual({ name: 'open', description: '开放接口' })
    expect(open.name).toBeUndefined()
    expect(open.columns).toEqual([])
    expect(list.find((d) => d.prefix === '/admin/base/sys/log')!.pageQueryOp.keyWordLikeFields).toEqual(['b.name', 'a.action', 'a.ip'])
  })
})

describe('service tree', () => {
  const request = vi.fn(async (c: any) => c)
  beforeEach(() => {
    request.mockClear()
    setClient({ request } as any)
  })

  it('GET sends the payload as query, POST as body; no method means GET', async () => {
    const tree = buildServiceTree(createCatalogue().service)
    await tree.base.open.captcha({ height: 45, width: 150 })
    await tree.base.sys.user.delete({ ids: [1, 2] })
    await tree.base.sys.department.list()
    expect(request.mock.calls.map((c) => c[0])).toEqual([
      { method: 'GET', url: '/zorvik/admin/base/open/captcha', params: { height: 45, width: 150 } },
      { method: 'POST', url: '/zorvik/admin/base/sys/user/delete', data: { ids: [1, 2] } },
      { method: 'POST', url: '/zorvik/admin/base/sys/department/list', data: undefined },
    ])
    const t2 = buildServiceTree({ a: { b: { namespace: 'admin/a/b', permission: {}, x: { path: '/x' }, y: { path: '/y', method: 'Post' } } } })
    await t2.a.b.x({ q: 1 })
    await t2.a.b.y({ q: 2 })
    expect(request.mock.calls.slice(3).map((c) => [c[0].method, c[0].params, c[0].data])).toEqual([
      ['GET', { q: 1 }, undefined],
      ['POST', undefined, { q: 2 }],
    ])
  })

  it('an entry offers only its own operations', () => {
    const tree = buildServiceTree(createCatalogue().service)
    expect(typeof tree.base.sys.department.list).toBe('function')
    expect(tree.base.sys.department.page).toBeUndefined()
    expect(tree.base.sys.department.info).toBeUndefined()
    expect(typeof tree.base.sys.department.request).toBe('function')
    expect(tree.base.sys.department.permission.list).toBe('base:sys:department:list')
  })
})
