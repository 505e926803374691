import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest'
import { mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import ElementPlus, { ElMessageBox } from 'element-plus'
import { installCrud } from '/#/crud/install'
import { t } from '/#/i18n'
import { service } from '/@/service'
import { useMenuStore } from '/$/base/store/menu'
import { deferred, settle, spyMessages } from '/#/crud/test/helpers'
import TaskList from './list.vue'

const ALL = ['add', 'update', 'info', 'start', 'stop', 'once', 'delete', 'log'].map((p) => `task:info:${p}`)

const tasks = () => [
  { id: 1, name: '清理日志', service: 'taskDemoService.clean()', taskType: 0, cron: '0 0 1 * * *', every: null, status: 1, type: 0, limit: null, startDate: '2026-01-01 00:00:00' },
  { id: 2, name: '同步', service: 'taskDemoService.sync()', taskType: 1, cron: '0 0 2 * * *', every: 1500, status: 0, type: 1, limit: 5, startDate: null },
]

const cards = () => [...document.querySelectorAll('.task-card:not(.is-add)')]
const card = (name: string) => cards().find((c) => c.querySelector('.task-card__name')?.textContent === name) as HTMLElement
const dialog = () => document.querySelector<HTMLElement>('.el-dialog')
const dialogButton = (text: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('.el-dialog button')].find((b) => b.textContent?.trim() === text)!
const itemInput = (label: string) => {
  const item = [...document.querySelectorAll('.el-dialog .el-form-item')].find((i) => i.querySelector('.el-form-item__label')?.textContent?.trim() === label)
  return item?.querySelector<HTMLInputElement>('input, textarea') ?? null
}

describe('scheduled task page', () => {
  let page: MockInstance
  let messages: ReturnType<typeof spyMessages>
  let w: VueWrapper | undefined

  function open(perms = ALL) {
    useMenuStore().setPerms(perms)
    w = mount(TaskList, {
      attachTo: document.body,
      global: {
        plugins: [ElementPlus, { install: (app: any) => installCrud(app, {}) }],
        mocks: { $t: t },
      },
    })
    return settle(5)
  }

  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
    messages = spyMessages()
    page = vi.spyOn(service.task.info, 'page').mockImplementation(async () => ({ list: tasks() }) as any)
  })
  afterEach(() => {
    w?.unmount()
    w = undefined
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('shows the first 100 tasks as cards in the reply order, with their schedule and state', async () => {
    await open()
    expect(page).toHaveBeenCalledWith({ size: 100, page: 1 })
    expect(cards().map((c) => c.querySelector('.task-card__name')?.textContent)).toEqual(['清理日志', '同步'])
    expect(card('清理日志').querySelector('.task-card__rule')?.textContent).toBe('0 0 1 * * *')
    expect(card('同步').querySelector('.task-card__rule')?.textContent).toBe('间隔1秒执行')
    expect(card('清理日志').textContent).toContain('进行中')
    expect(card('同步').textContent).toContain('已停止')
    expect(document.querySelector('.task-card.is-add')?.textContent).toContain('添加计划任务')
  })

  it('without rights: no icons, no add card, and a card click opens no form', async () => {
    await open(['task:info:page'])
    expect(document.querySelectorAll('.task-card__icon')).toHaveLength(0)
    expect(document.querySelector('.task-card.is-add')).toBeNull()
    card('同步').click()
    await settle()
    expect(dialog()).toBeNull()
  })

  it('edits an interval task: the form shows seconds, the save sends milliseconds, no cron and every hidden field', async () => {
    const update = vi.spyOn(service.task.info, 'update').mockResolvedValue(undefined as any)
    await open()
    card('同步').click()
    await settle(5)
    expect(dialog()?.textContent).toContain('编辑计划任务')
    expect(itemInput('间隔(秒)')?.value).toBe('1.5')
    // The cron expression and the start date are hidden for an interval task.
    expect(itemInput('cron')).toBeNull()
    expect(itemInput('开始时间')).toBeNull()

    const every = itemInput('间隔(秒)')!
    every.value = '1.1'
    every.dispatchEvent(new Event('input'))
    every.dispatchEvent(new Event('change'))
    await settle()
    page.mockClear()
    dialogButton('保存').click()
    await settle(8)
    expect(update).toHaveBeenCalledTimes(1)
    expect(update.mock.calls[0][0]).toMatchObject({ id: 2, taskType: 1, every: 1100, cron: null, limit: 5, type: 1, startDate: null })
    expect(messages.success).toHaveBeenCalledWith('保存成功')
    expect(page).toHaveBeenCalled()
    await vi.waitFor(() => expect(dialog()?.closest('.el-overlay')?.getAttribute('style') ?? '').toContain('display: none'))
  })

  it('switching the type back to cron shows the cron expression and start date with their old values', async () => {
    await open()
    card('清理日志').click()
    await settle(5)
    const radios = () => [...document.querySelectorAll<HTMLInputElement>('.el-dialog .el-radio input')]
    radios()[1].click()
    await settle()
    expect(itemInput('cron')).toBeNull()
    expect(itemInput('间隔(秒)')).not.toBeNull()
    radios()[0].click()
    await settle()
    expect(itemInput('cron')?.value).toBe('0 0 1 * * *')
    expect(itemInput('开始时间')?.value).toBe('2026-01-01 00:00:00')
  })

  it('a refused save shows the server message and leaves the form open', async () => {
    vi.spyOn(service.task.info, 'add').mockRejectedValue({ message: 'cron 表达式错误' })
    await open()
    ;(document.querySelector('.task-card.is-add') as HTMLElement).click()
    await settle(5)
    const name = itemInput('名称')!
    name.value = '新任务'
    name.dispatchEvent(new Event('input'))
    const cron = itemInput('cron')!
    cron.value = 'bad'
    cron.dispatchEvent(new Event('input'))
    await settle()
    dialogButton('保存').click()
    await settle(8)
    expect(service.task.info.add).toHaveBeenCalledWith(expect.objectContaining({ name: '新任务', cron: 'bad', taskType: 0, limit: null }))
    expect(messages.error).toHaveBeenCalledWith('cron 表达式错误')
    expect(itemInput('名称')?.value).toBe('新任务')
    expect(dialogButton('保存').disabled).toBe(false)
  })

  it('commands ask first (declining sends nothing), then send and reload; a failure keeps the cards', async () => {
    const confirm = vi.spyOn(ElMessageBox, 'confirm')
    const stop = vi.spyOn(service.task.info, 'stop').mockResolvedValue(undefined as any)
    const start = vi.spyOn(service.task.info, 'start').mockRejectedValue({ message: '任务不存在' })
    const once = vi.spyOn(service.task.info, 'once').mockResolvedValue(undefined as any)
    await open()

    confirm.mockRejectedValueOnce('cancel')
    card('清理日志').querySelector<HTMLElement>('.task-card__icon.is-stop')!.click()
    await settle()
    expect(confirm).toHaveBeenCalledWith('此操作将停用任务（清理日志），是否继续？', '提示', { type: 'warning' })
    expect(stop).not.toHaveBeenCalled()

    confirm.mockResolvedValueOnce('confirm' as any)
    page.mockClear()
    card('清理日志').querySelector<HTMLElement>('.task-card__icon.is-stop')!.click()
    await settle(5)
    expect(stop).toHaveBeenCalledWith({ id: 1 })
    expect(page).toHaveBeenCalledTimes(1)
    // An icon click does not open the card's form.
    expect(dialog()).toBeNull()

    confirm.mockResolvedValueOnce('confirm' as any)
    page.mockClear()
    card('同步').querySelector<HTMLElement>('.task-card__icon.is-start')!.click()
    await settle(5)
    expect(start).toHaveBeenCalledWith({ id: 2, type: 1 })
    expect(messages.error).toHaveBeenCalledWith('任务不存在')
    expect(page).not.toHaveBeenCalled()
    expect(cards()).toHaveLength(2)

    // Running once asks nothing.
    confirm.mockClear()
    ;(w!.vm as any).$.setupState.command('once', tasks()[0])
    await settle(5)
    expect(confirm).not.toHaveBeenCalled()
    expect(once).toHaveBeenCalledWith({ id: 1 })
  })

  it('a failed load leaves the cards; only the newest load is shown', async () => {
    await open()
    page.mockRejectedValueOnce({ message: '服务异常' })
    await (w!.vm as any).refresh()
    await settle()
    expect(cards()).toHaveLength(2)
    expect(messages.error).toHaveBeenCalledWith('服务异常')

    const slow = deferred<any>()
    page.mockReturnValueOnce(slow.promise).mockResolvedValueOnce({ list: [tasks()[1]] })
    const first = (w!.vm as any).refresh()
    await (w!.vm as any).refresh()
    slow.resolve({ list: tasks() })
    await first
    await settle()
    expect(cards()).toHaveLength(1)
  })

  it('a reply without a list or with null rows shows what it can', async () => {
    page.mockResolvedValueOnce({ pagination: {} } as any)
    await open()
    expect(cards()).toHaveLength(0)
    page.mockResolvedValueOnce({ list: [null, tasks()[0]] } as any)
    await (w!.vm as any).refresh()
    await settle()
    expect(cards()).toHaveLength(1)
  })
})
