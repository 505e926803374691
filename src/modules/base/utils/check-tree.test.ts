import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { defineComponent, h, ref } from 'vue'
import { mountWithCrud, settle, spyMessages } from '/#/crud/test/helpers'
import { t } from '/#/i18n'
import { service } from '/@/service'
import MenuCheck from '../components/menu-check/index.vue'
import DeptCheck from '../components/dept-check/index.vue'
import { deptCheckStrictly, roleSubmitData } from '../views/role-form'
import { leafIdsOf } from './check-tree'

// 1 系统 > (2 菜单 > (3 新增, 4 删除), 5 角色); 6 用户
const MENUS = [
  { id: 1, parentId: null, name: '系统', orderNum: 1 },
  { id: 2, parentId: 1, name: '菜单', orderNum: 1 },
  { id: 3, parentId: 2, name: '新增', orderNum: 1 },
  { id: 4, parentId: 2, name: '删除', orderNum: 2 },
  { id: 5, parentId: 1, name: '角色', orderNum: 2 },
  { id: 6, parentId: null, name: '用户', orderNum: 2 },
]

const row = (label: string) =>
  Array.from(document.querySelectorAll<HTMLElement>('.el-tree-node__content')).find(
    (n) => n.querySelector('.el-tree-node__label')?.textContent?.trim() === label,
  )!
const checkbox = (label: string) => row(label).querySelector<HTMLElement>('.el-checkbox__input')!
const expand = async (...labels: string[]) => {
  for (const label of labels) {
    row(label).querySelector<HTMLElement>('.el-tree-node__expand-icon')!.click()
    await settle()
  }
}
const state = (label: string) => {
  const cls = checkbox(label).className
  return cls.includes('is-indeterminate') ? 'half' : cls.includes('is-checked') ? 'checked' : 'none'
}

function mountTree(component: any, props: Record<string, unknown>) {
  const value = ref<unknown>(props.modelValue)
  const emitted: unknown[][] = []
  const w = mountWithCrud(
    defineComponent({
      setup: () => () =>
        h(component, {
          ...props,
          modelValue: value.value,
          'onUpdate:modelValue': (v: unknown[]) => {
            emitted.push(v)
            value.value = v
          },
        }),
    }),
    { plugins: [{ install: (app) => void ((app.config.globalProperties as any).$t = t) }] },
  )
  return { w, emitted }
}

describe('role form: function and data rights', () => {
  beforeEach(() => {
    setActivePinia(createPinia())
    spyMessages()
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('checks only the leaves of a stored list; a check hands on checked then half-checked menus', async () => {
    const list = vi.spyOn(service.base.sys.menu, 'list').mockResolvedValue(MENUS as any)
    // Stored as saved: the leaf 3 with its ancestors 2 and 1.
    const { w, emitted } = mountTree(MenuCheck, { modelValue: [1, 2, 3] })
    await settle(5)
    expect(list).toHaveBeenCalledTimes(1)
    await expand('系统', '菜单')
    expect([state('新增'), state('菜单'), state('系统'), state('删除')]).toEqual(['checked', 'half', 'half', 'none'])

    checkbox('删除').click()
    await settle()
    // 2 is now whole (both its leaves), 1 only partly.
    expect(emitted.at(-1)).toEqual([2, 3, 4, 1])
    w.unmount()
  })

  it.each([
    ['switch never touched', undefined, true],
    ['switch off (boolean)', false, true],
    ['switch off (number)', 0, true],
    ['switch on (boolean)', true, false],
    ['switch on (number)', 1, false],
  ])('departments are checked one by one unless the switch is on: %s', (_name, relevance, strict) => {
    expect(deptCheckStrictly(relevance)).toBe(strict)
  })

  it.each([
    [true, [1]],
    [false, [1, 2, 3]],
  ])('the department tree with strict %s hands on %j for a click on the root', async (strict, sent) => {
    vi.spyOn(service.base.sys.department, 'list').mockResolvedValue([
      { id: 1, parentId: null, name: '总部', orderNum: 1 },
      { id: 2, parentId: 1, name: '研发', orderNum: 1 },
      { id: 3, parentId: 1, name: '运营', orderNum: 2 },
    ] as any)
    const { w, emitted } = mountTree(DeptCheck, { modelValue: [], checkStrictly: strict })
    await settle(5)
    checkbox('总部').click()
    await settle()
    expect(emitted.at(-1)).toEqual(sent)
    w.unmount()
  })

  it('sends no chosen department as an empty list and keeps a chosen one', () => {
    expect(roleSubmitData({ name: 'a' }).departmentIdList).toEqual([])
    expect(roleSubmitData({ name: 'a', departmentIdList: null as unknown }).departmentIdList).toEqual([])
    expect(roleSubmitData({ name: 'a', departmentIdList: [4] }).departmentIdList).toEqual([4])
  })

  it('picks the leaves of a value in tree order, ids compared as text', () => {
    const tree = [{ id: 1, children: [{ id: 2, children: [{ id: 3 }, { id: 4 }] }, { id: 5 }] }, { id: 6 }]
    expect(leafIdsOf(tree, ['4', 1, 2, 6, 99])).toEqual([4, 6])
    expect(leafIdsOf(tree, null)).toEqual([])
  })
})
