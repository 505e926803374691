// The group view as a page uses it: options through useViewGroup, the groups drawn as a list or a
// tree, the title, the context menu with its grants, the add/edit form, and folding.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ElMessageBox } from 'element-plus'
import { mountWithCrud, page, settle, spyMessages } from '/#/crud/test/helpers'
import { browser } from '/@/utils/browser'
import { useViewGroup } from '../../hooks/use-view-group'
import ClViewGroup from './index.vue'
import type { ViewGroupOptions } from './types'

vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

function host(options: ViewGroupOptions, template = '<cl-view-group ref="ViewGroup"><template #right="{ selected }"><p class="right">{{ selected?.name }}</p></template></cl-view-group>') {
  const Page = page(() => useViewGroup(options), template)
  ;(Page as any).components = { ClViewGroup }
  return mountWithCrud(Page)
}

const rows = () => [
  { id: 1, name: '图片' },
  { id: 2, name: '文档' },
]

function listService(list = rows()) {
  return {
    page: vi.fn(async () => ({ list, pagination: { page: 1, size: 50, total: list.length } })),
    update: vi.fn(async () => null),
    add: vi.fn(async () => ({ id: 3 })),
    delete: vi.fn(async () => null),
  }
}

const text = (w: any, sel: string) => w.findAll(sel).map((e: any) => e.text())
const dialogOpen = () => Array.from(document.querySelectorAll<HTMLElement>('.el-overlay')).some((o) => o.style.display !== 'none' && !!o.querySelector('.el-dialog'))
const dialogButton = (label: string) =>
  Array.from(document.querySelectorAll<HTMLButtonElement>('.el-dialog button')).find((b) => b.textContent?.trim() === label)!

let messages: ReturnType<typeof spyMessages>

beforeEach(() => {
  messages = spyMessages()
  browser.isMini = false
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('cl-view-group', { timeout: 30_000 }, () => {
  it('list mode: groups in the list, the first selected and shown on the right with the title', async () => {
    const onSelect = vi.fn()
    const w = host({ label: '分类', title: '文件列表', service: listService(), onSelect })
    await settle(5)
    expect(text(w, '.cl-view-group__label')).toEqual(['分类'])
    expect(text(w, '.cl-view-group__item')).toEqual(['图片', '文档'])
    expect(w.find('.cl-view-group__item.is-active').text()).toBe('图片')
    expect(w.find('.cl-view-group__title').element.textContent).toBe('文件列表（图片） ')
    expect(w.find('.right').text()).toBe('图片')
    expect(onSelect).toHaveBeenCalledWith(expect.objectContaining({ id: 1 }))

    await w.findAll('.cl-view-group__item')[1].trigger('click')
    expect(w.find('.cl-view-group__item.is-active').text()).toBe('文档')
    expect(w.find('.right').text()).toBe('文档')
    // The page's reference holds the view's members.
    expect((w.vm as any).ViewGroup.selected.id).toBe(2)
  })

  it('nothing selected: the right side waits (empty state) unless custom', async () => {
    const empty = host({ service: listService([]) })
    await settle(5)
    expect(empty.find('.cl-view-group__title').element.textContent).toBe('列表（未选择） ')
    expect(empty.find('.right').exists()).toBe(false)
    expect(empty.find('.cl-view-group__content .el-empty').exists()).toBe(true)
    empty.unmount()

    const custom = host({ service: listService([]), custom: true })
    await settle(5)
    expect(custom.find('.right').exists()).toBe(true)
  })

  it('the keyword field reloads from page 1 with the keyword', async () => {
    const service = listService()
    const w = host({ service })
    await settle(5)
    const input = w.find('.cl-view-group__search input')
    await input.setValue('文')
    await input.trigger('change')
    await settle()
    expect(service.page).toHaveBeenLastCalledWith(expect.objectContaining({ page: 1, keyWord: '文' }))
  })

  it('the context menu offers only what the grants allow, and edits in a form titled by the label', async () => {
    const service = { ...listService(), _permission: { update: true, delete: false, add: false } }
    const onEdit = vi.fn(() => ({ width: '400px', items: [{ label: '名称', prop: 'name', required: true, component: { name: 'el-input' } }] }))
    const w = host({ label: '分类', service, onEdit })
    await settle(5)
    expect(w.find('.cl-view-group__icon.is-add').exists()).toBe(false)

    await w.findAll('.cl-view-group__item')[1].trigger('contextmenu')
    await settle()
    const entries = Array.from(document.querySelectorAll<HTMLElement>('.cl-context-menu__item'))
    expect(entries.map((e) => e.textContent)).toEqual(['编辑'])
    entries[0].click()
    await settle(5)
    expect(onEdit).toHaveBeenCalledWith(expect.objectContaining({ id: 2 }))
    expect(document.querySelector('.el-dialog .cl-dialog__title')?.textContent).toBe('编辑分类')
    const field = document.querySelector<HTMLInputElement>('.el-dialog input')!
    expect(field.value).toBe('文档')

    // A refusal keeps the dialog and the group's name.
    service.update.mockRejectedValueOnce({ message: '名称重复' })
    field.value = '重复'
    field.dispatchEvent(new Event('input'))
    dialogButton('保存').click()
    await settle(5)
    expect(messages.error).toHaveBeenCalledWith('名称重复')
    expect(dialogOpen()).toBe(true)
    expect(text(w, '.cl-view-group__item')).toEqual(['图片', '文档'])

    dialogButton('保存').click()
    await settle(5)
    expect(service.update).toHaveBeenLastCalledWith(expect.objectContaining({ id: 2, name: '重复' }))
    expect(messages.success).toHaveBeenCalledWith('保存成功')
    await vi.waitFor(() => expect(dialogOpen()).toBe(false))
  })

  it('adding through the add icon sends the form; deleting through the menu asks first', async () => {
    const service = listService()
    vi.spyOn(ElMessageBox, 'confirm').mockResolvedValue('confirm' as any)
    const w = host({ label: '分类', service, onEdit: () => ({ items: [{ label: '名称', prop: 'name', component: { name: 'el-input' } }] }) })
    await settle(5)
    await w.find('.cl-view-group__icon.is-add').trigger('click')
    await settle(5)
    expect(document.querySelector('.el-dialog .cl-dialog__title')?.textContent).toBe('添加分类')
    const field = document.querySelector<HTMLInputElement>('.el-dialog input')!
    field.value = '视频'
    field.dispatchEvent(new Event('input'))
    dialogButton('保存').click()
    await settle(5)
    expect(service.add).toHaveBeenCalledWith({ name: '视频' })

    await w.findAll('.cl-view-group__item')[0].trigger('contextmenu')
    await settle()
    const del = Array.from(document.querySelectorAll<HTMLElement>('.cl-context-menu__item')).find((e) => e.textContent === '删除')!
    del.click()
    await settle(5)
    expect(service.delete).toHaveBeenCalledWith({ ids: [1] })
  })

  it('tree mode: nodes with their child counts, a click selects', async () => {
    const onSelect = vi.fn()
    const list = vi.fn(async () => [
      { id: 1, name: '总部', parentId: null, orderNum: 1 },
      { id: 2, name: '研发', parentId: 1, orderNum: 1 },
      { id: 3, name: '市场', parentId: 1, orderNum: 2 },
    ])
    const w = host({ service: { list }, tree: { defaultExpandedKeys: [1] }, onSelect })
    await settle(5)
    expect(list).toHaveBeenCalled()
    expect(w.findAll('.cl-view-group__list')).toHaveLength(0)
    expect(text(w, '.cl-view-group__node')).toEqual(['总部（2）', '研发', '市场'])
    expect(onSelect).toHaveBeenLastCalledWith(expect.objectContaining({ id: 1 }))
    await w.findAll('.el-tree-node__content')[2].trigger('click')
    expect(onSelect).toHaveBeenLastCalledWith(expect.objectContaining({ id: 3 }))
    expect(w.find('.right').text()).toBe('市场')
  })

  it('small screens: selecting folds the groups away, the fold button brings them back', async () => {
    browser.isMini = true
    const w = host({ service: listService() })
    await settle(5)
    expect(w.find('.cl-view-group').classes()).toContain('is-collapse')
    await w.find('.cl-view-group__mini-fold').trigger('click')
    expect(w.find('.cl-view-group').classes()).not.toContain('is-collapse')
    await w.findAll('.cl-view-group__item')[1].trigger('click')
    expect(w.find('.cl-view-group').classes()).toContain('is-collapse')
    browser.isMini = false
    await settle()
    expect(w.find('.cl-view-group').classes()).not.toContain('is-collapse')
  })

  it('a page that draws its own left side loads nothing', async () => {
    const service = listService()
    host({ service }, '<cl-view-group><template #left><p>own</p></template></cl-view-group>')
    await settle(5)
    expect(service.page).not.toHaveBeenCalled()
  })
})
