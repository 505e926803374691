import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { mountWithCrud, settle, spyMessages } from '/#/crud/test/helpers'
import ClearDialog from './index.vue'

const dialogButton = (text: string) =>
  Array.from(document.querySelectorAll<HTMLButtonElement>('.monitor-clear-dialog button')).find((b) => b.textContent?.trim() === text)!
const isOpen = () => !!document.querySelector('.monitor-clear-dialog') && getComputedStyle(document.querySelector('.monitor-clear-dialog')!.closest('.el-overlay')!).display !== 'none'

describe('clear dialog of the monitoring report', () => {
  let messages: ReturnType<typeof spyMessages>
  beforeEach(() => (messages = spyMessages()))
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  function mountDialog(clear: (body: { before?: string }) => Promise<unknown>) {
    const dialog = ref<any>()
    const cleared = vi.fn()
    const w = mountWithCrud(defineComponent({ setup: () => () => h(ClearDialog, { ref: dialog, clear, onCleared: cleared }) }))
    const pick = async (date: string | null) => {
      w.findComponent({ name: 'ElDatePicker' }).vm.$emit('update:modelValue', date)
      await settle()
    }
    return { w, dialog, cleared, pick }
  }

  it('sends no date to clear everything, or the chosen day; closes and reports on success', async () => {
    const clear = vi.fn(async () => null)
    const { w, dialog, cleared, pick } = mountDialog(clear)
    dialog.value.open()
    await settle(4)
    expect(document.querySelector('.monitor-clear-dialog')?.textContent).toContain('选择日期后将清空该日期之前的数据；不选则清空全部')
    dialogButton('确认清空').click()
    await settle(4)
    expect(clear).toHaveBeenLastCalledWith({})
    expect(messages.success).toHaveBeenLastCalledWith('清空成功')
    expect(cleared).toHaveBeenCalledTimes(1)

    dialog.value.open()
    await settle(4)
    await pick('2026-01-05')
    dialogButton('确认清空').click()
    await settle(4)
    expect(clear).toHaveBeenLastCalledWith({ before: '2026-01-05' })
    expect(cleared).toHaveBeenCalledTimes(2)
    w.unmount()
  })

  it('opens with an empty date again, and stays open when the server refuses', async () => {
    const clear = vi.fn(async () => Promise.reject({ message: '没有权限' }))
    const { w, dialog, cleared, pick } = mountDialog(clear)
    dialog.value.open()
    await settle(4)
    await pick('2026-01-05')
    dialogButton('确认清空').click()
    await settle(4)
    expect(clear).toHaveBeenLastCalledWith({ before: '2026-01-05' })
    expect(messages.error).toHaveBeenLastCalledWith('没有权限')
    expect(cleared).not.toHaveBeenCalled()
    expect(isOpen()).toBe(true)

    dialogButton('取消').click()
    await settle(4)
    dialog.value.open()
    await settle(4)
    expect(w.findComponent({ name: 'ElDatePicker' }).props('modelValue')).toBeNull()
    dialogButton('确认清空').click()
    await settle(4)
    expect(clear).toHaveBeenLastCalledWith({})
    w.unmount()
  })
})
