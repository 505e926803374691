// The service catalogue: its entries, permission strings, operation records, search fields and
// entity descriptions.
import { describe, expect, it } from 'vitest'
import { createCatalogue, isCatalogueEntry, operationsOf, permissionOf, treePath, type CatalogueEntry, type CatalogueLevel } from '.'

function entries(level: CatalogueLevel, out: CatalogueEntry[] = []): CatalogueEntry[] {
  for (const node of Object.values(level)) {
    if (isCatalogueEntry(node)) out.push(node)
    else entries(node, out)
  }
  return out
}

const { service, list } = createCatalogue()
const all = entries(service)
const at = (namespace: string) => all.find((e) => e.namespace === namespace)!
const opNames = (e: CatalogueEntry) => operationsOf(e).map(([name]) => name)

describe('catalogue', () => {
  it('has 29 services and 180 operations, one description each, in the same order', () => {
    expect(all).toHaveLength(29)
    expect(all.reduce((n, e) => n + opNames(e).length, 0)).toBe(180)
    expect(list.map((d) => d.prefix)).toEqual(all.map((e) => '/' + e.namespace))
    for (const [i, d] of list.entries()) expect(d.api).toEqual(operationsOf(all[i]).map(([, op]) => op))
  })

  it('tree paths follow the namespaces', () => {
    for (const e of all) {
      const node = treePath(e.namespace).reduce<CatalogueEntry | CatalogueLevel>((n, k) => (n as CatalogueLevel)[k], service)
      expect(node).toBe(e)
    }
    expect(treePath('admin/project/jsonType')).toEqual(['project', 'jsonType'])
  })

  it('every operation and "search" has its permission string', () => {
    for (const e of all) {
      expect(Object.keys(e.permission).sort()).toEqual(['search', ...opNames(e)].sort())
      for (const [k, p] of Object.entries(e.permission)) {
        expect(p).toBe(permissionOf(e.namespace, k))
        expect(p).toMatch(/^[a-z]+(:[A-Za-z]+)+$/)
      }
    }
    expect(at('admin/base/sys/user').permission.add).toBe('base:sys:user:add')
    expect(at('admin/project/text').permission.autoTransform).toBe('project:text:autoTransform')
  })

  it('operation records', () => {
    const op = (ns: string, name: string) => Object.fromEntries(operationsOf(at(ns)))[name]
    expect(op('admin/base/open', 'captcha')).toEqual({
      method: 'get', path: '/captcha', summary: '验证码', prefix: '/admin/base/open', tag: '', dts: {}, ignoreToken: true,
    })
    expect(op('admin/base/sys/user', 'info').method).toBe('get')
    expect(op('admin/base/sys/user', 'page')).toMatchObject({ method: 'post', summary: '分页查询', ignoreToken: false })
    expect(op('admin/base/sys/department', 'page')).toBeUndefined()
    expect(op('admin/base/open', 'info')).toBeUndefined()
    const open = all.flatMap((e) => operationsOf(e).filter(([, o]) => o.ignoreToken).map(([n]) => `${e.namespace}/${n}`))
    expect(open).toHaveLength(14)
    expect(open).toEqual(expect.arrayContaining(['admin/base/sys/menu/import', 'admin/monitor/report/upload', 'admin/plugin/info/install']))
  })

  it('search fields carry only the dictionaries given to them', () => {
    const dicts = all.flatMap((e) =>
      [...e.search.fieldEq, ...e.search.fieldLike, ...e.search.keyWordLikeFields]
        .filter((f) => f.dict !== undefined)
        .map((f) => [e.namespace, f.propertyName, f.dict]),
    )
    expect(dicts).toEqual([
      ['admin/demo/goods', 'status', ['禁用', '启用']],
      ['admin/user/info', 'status', ['禁用', '正常', '已注销']],
      ['admin/user/info', 'gender', ['未知', '男', '女']],
      ['admin/user/info', 'loginType', ['小程序', '公众号', 'H5']],
    ])
    expect(at('admin/base/sys/param').search.fieldEq).toEqual([
      { propertyName: 'dataType', type: 'number', length: '', comment: '数据类型 0-字符串 1-富文本 2-文件 ', nullable: false, defaultValue: 0, source: 'a.dataType' },
    ])
    expect(at('admin/task/info').search.fieldEq.map((f) => [f.propertyName, f.comment, f.defaultValue, f.dict])).toEqual([
      ['status', '状态 0-停止 1-运行', 1, undefined],
      ['type', '状态 0-系统 1-用户', 0, undefined],
    ])
  })

  it('search fields and descriptions', () => {
    expect(at('admin/user/info').search.fieldEq.map((f) => [f.propertyName, f.defaultValue])).toEqual([
      ['status', 1],
      ['gender', 0],
      ['loginType', 0],
    ])
    expect(at('admin/demo/goods').search.fieldLike.map((f) => f.propertyName)).toEqual(['title'])
    const open = list.find((d) => d.prefix === '/admin/base/open')!
    expect(open.info.type).toEqual({ name: 'open', description: '开放接口' })
    expect(open.name).toBeUndefined()
    expect(open.columns).toEqual([])
    expect(list.find((d) => d.prefix === '/admin/base/sys/log')!.pageQueryOp.keyWordLikeFields).toEqual(['b.name', 'a.action', 'a.ip'])
    const user = list.find((d) => d.prefix === '/admin/base/sys/user')!
    expect(user.columns.find((c) => c.propertyName === 'username')).toEqual({
      propertyName: 'username', type: 'string', length: '100', comment: '用户名', nullable: false, source: 'a.username',
    })
    expect(user.columns.find((c) => c.propertyName === 'phone')).toMatchObject({ length: '20', nullable: true })
  })

  it('every entity has its times; a fresh catalogue shares nothing with the last', () => {
    for (const d of list.filter((x) => x.name)) {
      expect(d.columns.map((c) => c.propertyName)).toEqual(expect.arrayContaining(['id', 'createTime', 'updateTime']))
    }
    const again = createCatalogue()
    again.list[3].columns[0].comment = 'changed'
    expect(list[3].columns[0].comment).toBe('ID')
  })
})
