import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import ElementPlus, { ElMessage } from 'element-plus'
import { t } from '/#/i18n'
import { service } from '/@/service'
import UserSelect from './index.vue'

const USERS = [
  { id: 1, name: '超级管理员', departmentId: 1, roleIds: [1] },
  { id: 2, name: '张三', departmentId: 2, roleIds: [2] },
  { id: 3, name: '李四', departmentId: 2, roleIds: [2] },
]

describe('member picker', () => {
  let warn: ReturnType<typeof vi.spyOn>
  beforeEach(() => {
    setActivePinia(createPinia())
    vi.spyOn(service.base.sys.user, 'page').mockResolvedValue({ list: USERS.map((u) => ({ ...u })) } as any)
    vi.spyOn(service.base.sys.department, 'list').mockResolvedValue([
      { id: 1, name: '总公司', parentId: null },
      { id: 2, name: '研发部', parentId: 1 },
    ] as any)
    vi.spyOn(service.base.sys.role, 'list').mockResolvedValue([{ id: 2, name: '开发' }] as any)
    vi.spyOn(ElMessage, 'warning').mockImplementation((() => undefined) as any)
    warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('opens once drawn, a click on a user toggles its check once, "确定" sends the checked users', async () => {
    const w = mount(UserSelect, { props: { multiple: true }, attachTo: document.body, global: { plugins: [ElementPlus], mocks: { $t: t }, stubs: { 'cl-avatar': true } } })
    await w.find('.cl-user-select').trigger('click')
    await flushPromises()
    // Drawing the trees must not redraw the picker again and again.
    expect(warn.mock.calls.flat().join(' ')).not.toMatch(/recursive updates/i)

    const node = (name: string) =>
      [...document.querySelectorAll<HTMLElement>('.el-tab-pane:not([style*="none"]) .el-tree-node')].find(
        (n) => n.querySelector(':scope > .el-tree-node__content .cl-user-select__node')?.textContent?.trim() === name,
      )!
    const checked = (name: string) => node(name).querySelector(':scope > .el-tree-node__content .el-checkbox')!.classList.contains('is-checked')
    node('张三').querySelector<HTMLElement>('.cl-user-select__node')!.click()
    await flushPromises()
    expect([checked('张三'), checked('李四')]).toEqual([true, false])
    node('李四').querySelector<HTMLElement>('.cl-user-select__node')!.click()
    node('张三').querySelector<HTMLElement>('.cl-user-select__node')!.click()
    await flushPromises()
    expect([checked('张三'), checked('李四')]).toEqual([false, true])

    ;[...document.querySelectorAll<HTMLElement>('.cl-user-select__dialog .el-dialog__footer button')].find((b) => b.textContent?.includes('确定'))!.click()
    await flushPromises()
    expect(w.emitted('update:modelValue')).toEqual([[[3]]])
    expect(w.emitted('change')![0][0]).toEqual([expect.objectContaining({ id: 3, name: '李四', isUser: true })])
    w.unmount()
  })
})
