import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ElMessageBox } from 'element-plus'
import { service } from '/@/service'
import { ContextMenu } from '/#/crud'
import { settle, spyMessages } from '/#/crud/test/helpers'
import { mountPage, rowTexts } from '../../test/console-page'
import OperationLog from './index.vue'

describe('operation log page', () => {
  const list = service.monitor.list
  let messages: ReturnType<typeof spyMessages>

  beforeEach(() => {
    messages = spyMessages()
    vi.spyOn(list, 'page').mockResolvedValue({
      list: [{ id: 7, platformType: 'h5', userId: 'u-7', actionName: '<b>登录</b>', action: 'login', params: { html: '<i>x</i>' }, createTime: '2026-01-02 00:00:00', updateTime: '2026-01-02 00:00:00' }],
      pagination: { page: 1, size: 20, total: 1 },
    })
  })
  afterEach(() => {
    ContextMenu.close()
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('lists the newest first, as text', async () => {
    const w = mountPage(OperationLog, { perms: ['monitor:list:page'] })
    await settle(6)
    expect(list.page).toHaveBeenCalledWith({ page: 1, size: 20, order: 'createTime', sort: 'desc' })
    expect(rowTexts(w)[0].slice(1, 6)).toEqual(['7', 'h5', 'u-7', '<b>登录</b>', 'login'])
    expect(w.find('.el-table b').exists()).toBe(false)
    w.unmount()
  })

  it('clears the whole log after a yes, then reloads; cancelling sends nothing', async () => {
    const clear = vi.spyOn(list, 'clear').mockResolvedValue(null)
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockRejectedValueOnce('cancel')
    const w = mountPage(OperationLog, { perms: ['monitor:list:clear'] })
    await settle(6)
    const button = w.findAll('button').find((b) => b.text() === '清空')!
    await button.trigger('click')
    await settle(4)
    expect(confirm).toHaveBeenLastCalledWith('是否要清空操作日志？', '提示', { type: 'warning' })
    expect(clear).not.toHaveBeenCalled()

    confirm.mockResolvedValueOnce('confirm' as any)
    vi.mocked(list.page).mockClear()
    await button.trigger('click')
    await settle(6)
    expect(clear).toHaveBeenCalledWith()
    expect(messages.success).toHaveBeenLastCalledWith('清空成功')
    expect(list.page).toHaveBeenCalledTimes(1)
    w.unmount()
  })

  it('its row menu has no edit entry: the page has no form', async () => {
    const w = mountPage(OperationLog, { perms: ['monitor:list:delete', 'monitor:list:update'] })
    await settle(6)
    await w.findAll('.el-table__body-wrapper tr.el-table__row')[0].findAll('td')[2].trigger('contextmenu')
    await settle()
    const entries = Array.from(document.querySelectorAll('.cl-context-menu__item')).map((e) => e.textContent)
    expect(entries).toEqual(['刷新', '选择', '删除'])
    w.unmount()
  })
})
