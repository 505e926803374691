import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { service } from '/@/service'
import { ContextMenu } from '/#/crud'
import { settle, spyMessages } from '/#/crud/test/helpers'
import { mountPage, rowTexts } from '../../test/console-page'
import Report from './index.vue'
import { withVersion } from './options'

describe('report column texts', () => {
  it.each([
    ['Windows', '10', 'Windows 10'],
    ['Windows', null, 'Windows '],
    ['Windows', undefined, 'Windows '],
    ['Windows', '', 'Windows '],
    ['iOS', 17, 'iOS 17'],
    [null, '10', ''],
    [undefined, undefined, ''],
    ['', '10', ''],
  ])('%j and %j show as %j', (name, version, shown) => {
    expect(withVersion(name, version)).toBe(shown)
  })
})

const MARKUP = '<img src=x onerror="window.__pwned=1">'
const row = (over: Record<string, unknown>) => ({
  id: 1, env: 'production', platformType: 'web', projectType: 'shop', logType: 'behavior', logLevel: 'info',
  userId: 'u1', deviceId: 'd1', actionName: 'a', action: 'b', pageUrl: '/p', referrer: '/r', params: { a: 1 },
  errorMessage: null, errorStack: null, duration: 12, deviceModel: 'PC', os: 'Windows', osVersion: '10',
  browser: 'Chrome', browserVersion: '120', ip: '1.2.3.4', region: '上海', clientTime: '2026-01-02 00:00:00',
  createTime: '2026-01-02 00:00:01', ...over,
})

describe('report page', () => {
  const report = service.monitor.report
  const rows = [
    row({}),
    row({ id: 2, env: 'prod', platformType: 'miniapp', logType: 'error', logLevel: 'fatal', os: 'Windows', osVersion: null, browser: null }),
    row({ id: 3, env: 'qa,eu', platformType: null, logType: MARKUP, logLevel: 'warn', os: null, actionName: MARKUP, region: MARKUP, userId: MARKUP }),
  ]

  beforeEach(() => {
    spyMessages()
    vi.spyOn(report, 'page').mockResolvedValue({ list: rows as any, pagination: { page: 1, size: 20, total: 3 } })
  })
  afterEach(() => {
    ContextMenu.close()
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  const tags = (w: any, r: number, c: number) =>
    w.findAll('.el-table__body-wrapper tr.el-table__row')[r].findAll('td')[c].findAll('.el-tag').map((t: any) => t.text())

  it('shows known values by their labels, others as they are, and every field as text', async () => {
    const w = mountPage(Report)
    await settle(6)
    expect(report.page).toHaveBeenCalledWith({ page: 1, size: 20, order: 'createTime', sort: 'desc' })
    expect([0, 1, 3, 4].map((c) => tags(w, 0, c))).toEqual([['正式'], ['Web'], ['行为'], ['INFO']])
    expect([0, 1, 3, 4].map((c) => tags(w, 1, c))).toEqual([['prod'], ['miniapp'], ['错误'], ['FATAL']])
    // A value outside the list stays whole, even with a comma; an empty one shows no tag.
    expect([0, 1, 3].map((c) => tags(w, 2, c))).toEqual([['qa,eu'], [], [MARKUP]])
    const [first, second, third] = rowTexts(w)
    expect([first[16], first[17]]).toEqual(['Windows 10', 'Chrome 120'])
    expect([second[16], second[17]]).toEqual(['Windows', ''])
    expect(third[16]).toBe('')
    expect([third[5], third[7], third[19]]).toEqual([MARKUP, MARKUP, MARKUP])
    expect(document.querySelector('.el-table img')).toBeNull()
    // The two tag colours of the table's option lists.
    expect(w.findAll('.el-table__body-wrapper tr.el-table__row')[1].findAll('td')[4].find('.el-tag').classes()).toContain('el-tag--danger')
    w.unmount()
  })

  it('a filter reloads from page 1 with its field; clearing it drops the field', async () => {
    const w = mountPage(Report)
    await settle(6)
    const selects = w.findAllComponents({ name: 'cl-select' })
    expect(selects).toHaveLength(5)
    vi.mocked(report.page).mockClear()
    selects[1].findComponent({ name: 'ElSelect' }).vm.$emit('update:modelValue', 'production')
    await settle(4)
    expect(report.page).toHaveBeenLastCalledWith(expect.objectContaining({ page: 1, env: 'production' }))
    selects[4].findComponent({ name: 'ElSelect' }).vm.$emit('update:modelValue', 'fatal')
    await settle(4)
    expect(report.page).toHaveBeenLastCalledWith(expect.objectContaining({ env: 'production', logLevel: 'fatal' }))
    selects[1].findComponent({ name: 'ElSelect' }).vm.$emit('update:modelValue', '')
    await settle(4)
    const last = vi.mocked(report.page).mock.lastCall![0]!
    expect(last).not.toHaveProperty('env')
    expect(last).toMatchObject({ page: 1, logLevel: 'fatal' })
    w.unmount()
  })

  it('its row menu offers refresh and sorting only, whatever the user may do', async () => {
    const w = mountPage(Report, { perms: ['monitor:report:delete', 'monitor:report:update', 'monitor:report:info'] })
    await settle(6)
    // On the duration column, which sorts.
    await w.findAll('.el-table__body-wrapper tr.el-table__row')[0].findAll('td')[14].trigger('contextmenu')
    await settle()
    const entries = Array.from(document.querySelectorAll('.cl-context-menu__item')).map((e) => e.textContent)
    expect(entries).toEqual(['刷新', '耗时(ms) - 升序', '耗时(ms) - 降序'])
    w.unmount()
  })
})
