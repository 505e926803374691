import { beforeEach, describe, expect, it, vi } from 'vitest'
import { storage } from '/@/utils/storage'
import { loadSystems } from './systems'

describe('loadSystems', () => {
  const a = { systemId: 1, label: 'A', value: 'http://127.0.0.1:1' }
  const b = { systemId: 2, label: 'B', value: 'http://127.0.0.1:2', type: 'prod' }
  const t = { systemId: 3, label: 'T', value: 'http://127.0.0.1:3', type: 'test' }
  beforeEach(() => localStorage.clear())

  it.each([
    ['missing (the first start) is not an error', undefined, undefined, { msg: false, list: undefined, info: undefined }],
    ['not JSON', 'oops', undefined, { msg: true, list: undefined, info: undefined }],
    ['not a list', JSON.stringify({ a: 1 }), a, { msg: true, list: undefined, info: a }],
    ['empty list keeps sys_info', '[]', a, { msg: false, list: undefined, info: a }],
    ['first entry chosen', JSON.stringify([a, b]), undefined, { msg: false, list: [a, b], info: a }],
    ['stored choice refreshed by systemId', JSON.stringify([a, { ...b, value: 'http://127.0.0.1:22' }]), b, { msg: false, list: [a, { ...b, value: 'http://127.0.0.1:22' }], info: { ...b, value: 'http://127.0.0.1:22' } }],
    ['stale choice removed', JSON.stringify([a]), b, { msg: false, list: [a], info: undefined }],
    ['test systems dropped', JSON.stringify([t]), t, { msg: false, list: [], info: undefined }],
    ['entries that are not systems skipped', JSON.stringify([null, 4, 'x', [], { systemId: 9 }, { value: 5 }, b]), undefined, { msg: false, list: [b], info: b }],
    ['a stored list that is not text', [a], undefined, { msg: false, list: [a], info: a }],
  ])('%s', (_, sysConfig, sysInfo, expected) => {
    if (sysConfig !== undefined) storage.set('sys_config', sysConfig)
    if (sysInfo !== undefined) storage.set('sys_info', sysInfo)
    const notify = vi.fn()
    const { sysConfig: list } = loadSystems(notify)
    expect(notify.mock.calls.length > 0).toBe(expected.msg)
    if (expected.msg) expect(notify).toHaveBeenCalledWith('系统配置加载失败')
    expect(list).toEqual(expected.list)
    expect(storage.get('sys_info')).toEqual(expected.info)
  })
})
