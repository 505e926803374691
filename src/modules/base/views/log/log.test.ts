import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ElMessageBox } from 'element-plus'
import { service } from '/@/service'
import { settle, spyMessages } from '/#/crud/test/helpers'
import { mountPage, rowTexts } from '/$/monitor/test/console-page'
import { keepAliveNames } from '/$/base/pages/main/logic'
import SysLog from './index.vue'
import { ipParts } from './ip'
import { keepFromReply, keepToSend } from './keep'
import { MASK, isSecretKey, maskSecrets } from './mask'

describe('request log rules', () => {
  it.each([
    [30, 30],
    ['30', 30],
    [' 7 ', 7],
    [0, 1],
    [20000, 10000],
    ['2.5', undefined],
    ['', undefined],
    ['abc', undefined],
    [null, undefined],
    [undefined, undefined],
    [{ value: 3 }, undefined],
  ])('the server\'s keep days %j show as %j', (reply, shown) => {
    expect(keepFromReply(reply)).toBe(shown)
  })

  it.each([
    [5, 5],
    [1, 1],
    [10000, 10000],
    [10001, 10000],
    [0, 1],
    [-3, 1],
    [2.5, undefined],
    [null, undefined],
    [undefined, undefined],
    [Number.NaN, undefined],
    ['12', undefined],
  ])('an input of %j sends %j', (value, sent) => {
    expect(keepToSend(value)).toBe(sent)
  })

  it.each([
    ['10.0.0.1,192.168.1.2', ['10.0.0.1', '192.168.1.2']],
    [' 10.0.0.1 , ,10.0.0.2,', ['10.0.0.1', '10.0.0.2']],
    ['127.0.0.1', ['127.0.0.1']],
    ['', []],
    [null, []],
    [undefined, []],
  ])('ip %j is shown as %j', (ip, parts) => {
    expect(ipParts(ip)).toEqual(parts)
  })

  it('masks the values of keys that name secrets, at any depth, and leaves the record alone', () => {
    const record = {
      username: 'admin',
      password: 'p',
      passwordV: 3,
      verifyCode: '8231',
      captchaId: 'c-1',
      refresh_token: 'r',
      user: { newPassword: 'n', nickName: 'x', apiKeys: ['k'] },
      list: [{ accessToken: 't', id: 1 }],
      emptySecret: '',
    }
    const copy = JSON.parse(JSON.stringify(record))
    expect(maskSecrets(record)).toEqual({
      username: 'admin',
      password: MASK,
      passwordV: MASK,
      verifyCode: MASK,
      captchaId: 'c-1',
      refresh_token: MASK,
      user: { newPassword: MASK, nickName: 'x', apiKeys: MASK },
      list: [{ accessToken: MASK, id: 1 }],
      emptySecret: '',
    })
    expect(record).toEqual(copy)
    // JSON text is read and masked; other values pass through.
    expect(maskSecrets('{"token":"t","page":1}')).toEqual({ token: MASK, page: 1 })
    expect(maskSecrets('plain text')).toBe('plain text')
    expect(maskSecrets('{not json')).toBe('{not json')
    expect(maskSecrets(null)).toBeNull()
    expect(['keyWord', 'keyName', 'tokenize'].map(isSecretKey)).toEqual([false, false, true])
  })
})

describe('request log page', () => {
  const log = service.base.sys.log
  const rows = [
    { id: 1, userId: 1, name: '<b>admin</b>', action: '/admin/base/open/login', ip: '10.0.0.1,10.0.0.2', params: { username: 'a', password: 'secret-1' }, createTime: '2026-01-02 00:00:00' },
    { id: 2, userId: null, name: null, action: '<img src=x onerror="window.__pwned=1">', ip: null, params: null, createTime: '2026-01-01 00:00:00' },
  ]
  let messages: ReturnType<typeof spyMessages>

  beforeEach(() => {
    messages = spyMessages()
    vi.spyOn(log, 'page').mockResolvedValue({ list: rows as any, pagination: { page: 1, size: 20, total: 2 } })
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  const keepInput = (w: any) => w.find('.sys-log__keep input').element as HTMLInputElement

  it('draws records as text: ip tags, masked parameters, nothing for a missing ip', async () => {
    vi.spyOn(log, 'getKeep').mockResolvedValue('30')
    const w = mountPage(SysLog)
    await settle(6)
    expect(log.page).toHaveBeenCalledWith(expect.objectContaining({ page: 1, size: 20, order: 'createTime', sort: 'desc' }))
    const [first, second] = rowTexts(w)
    expect(first.slice(0, 4)).toEqual(['1', '1', '<b>admin</b>', '/admin/base/open/login'])
    expect(first[4]).not.toContain('secret-1')
    expect(first[4]).toContain(MASK)
    const ipCells = w.findAll('.el-table__body-wrapper tr.el-table__row').map((tr) => tr.findAll('td')[5].findAll('.el-tag').map((t) => t.text()))
    expect(ipCells).toEqual([['10.0.0.1', '10.0.0.2'], []])
    expect(second[3]).toBe('<img src=x onerror="window.__pwned=1">')
    expect(w.find('.el-table img').exists()).toBe(false)
    expect(w.find('.el-table b').exists()).toBe(false)
    w.unmount()
  })

  it('keeps the keep days disabled until the server has said them, and sends each change once', async () => {
    let answer!: (v: unknown) => void
    vi.spyOn(log, 'getKeep').mockReturnValue(new Promise((res) => (answer = res)) as any)
    const setKeep = vi.spyOn(log, 'setKeep').mockResolvedValue(null)
    const w = mountPage(SysLog)
    await settle(4)
    expect(keepInput(w).disabled).toBe(true)
    expect(keepInput(w).value).toBe('1')

    answer('30')
    await settle(4)
    expect(keepInput(w).disabled).toBe(false)
    expect(keepInput(w).getAttribute('aria-disabled')).toBe('false')
    expect(keepInput(w).value).toBe('30')
    expect(setKeep).not.toHaveBeenCalled()

    const vm = w.vm as any
    await vm.onKeepChange(31)
    expect(setKeep).toHaveBeenLastCalledWith({ value: 31 })
    expect(messages.success).toHaveBeenLastCalledWith('保存成功')

    // Not a whole number: nothing is sent, the last good value comes back.
    for (const bad of [null, 2.5]) {
      vm.keep.value = bad
      await vm.onKeepChange(bad)
      await settle()
      expect(vm.keep.value).toBe(31)
    }
    expect(setKeep).toHaveBeenCalledTimes(1)

    // A refused change keeps the new number and says why.
    setKeep.mockRejectedValueOnce({ message: '无权限' })
    await vm.onKeepChange(40)
    expect(messages.error).toHaveBeenLastCalledWith('无权限')
    expect(vm.keep.value).toBe(40)
    w.unmount()
  })

  it('stays disabled and quiet when the keep days cannot be read', async () => {
    vi.spyOn(log, 'getKeep').mockRejectedValue({ message: 'down' })
    const w = mountPage(SysLog)
    await settle(6)
    expect(keepInput(w).disabled).toBe(true)
    expect(keepInput(w).value).toBe('1')
    expect(messages.error).not.toHaveBeenCalled()
    w.unmount()
  })

  it('clears only after a yes, then reloads; a refusal says why', async () => {
    vi.spyOn(log, 'getKeep').mockResolvedValue(7)
    const clear = vi.spyOn(log, 'clear').mockResolvedValue(null)
    const confirm = vi.spyOn(ElMessageBox, 'confirm')
    const w = mountPage(SysLog, { perms: ['base:sys:log:clear'] })
    await settle(6)
    const vm = w.vm as any

    confirm.mockRejectedValueOnce('cancel')
    expect(await vm.clear()).toBe(false)
    expect(confirm).toHaveBeenLastCalledWith('是否要清空日志？', '提示', { type: 'warning' })
    expect(clear).not.toHaveBeenCalled()

    confirm.mockResolvedValueOnce('confirm' as any)
    const loads = vi.mocked(log.page).mock.calls.length
    expect(await vm.clear()).toBe(true)
    await settle(4)
    expect(messages.success).toHaveBeenLastCalledWith('清空成功')
    expect(vi.mocked(log.page).mock.calls.length).toBe(loads + 1)

    confirm.mockResolvedValueOnce('confirm' as any)
    clear.mockRejectedValueOnce({ message: '清空失败了' })
    expect(await vm.clear()).toBe(false)
    expect(messages.error).toHaveBeenLastCalledWith('清空失败了')
    w.unmount()
  })

  it('shows "清空" only to users holding its permission', async () => {
    vi.spyOn(log, 'getKeep').mockResolvedValue(7)
    const button = (w: any) => w.findAll('button').find((b: any) => b.text() === '清空')!
    const without = mountPage(SysLog, { perms: ['base:sys:log:page'] })
    await settle(4)
    expect((button(without).element as HTMLElement).style.display).toBe('none')
    without.unmount()
    const granted = mountPage(SysLog, { perms: ['base:sys:log:clear'] })
    await settle(4)
    expect((button(granted).element as HTMLElement).style.display).toBe('')
    granted.unmount()
  })
})

describe('request log view', () => {
  it('bears the name SysLog, which a page tab never keeps alive (a tab keeps "sys-log")', () => {
    expect(SysLog.name).toBe('SysLog')
    expect(keepAliveNames([{ path: '/sys/log', meta: { keepAlive: true } } as any])).not.toContain(SysLog.name)
  })
})
