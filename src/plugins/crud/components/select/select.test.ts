import { afterEach, describe, expect, it, vi } from 'vitest'
import { useCrud, useSearch, useTable, useUpsert } from '../../lib/inject'
import { fakeService, mountWithCrud, page, settle } from '../../test/helpers'

const DEPTS = [
  { id: 1, name: '总部', parentId: null, orderNum: 1 },
  { id: 2, name: '研发', parentId: 1, orderNum: 2 },
  { id: 3, name: '测试', parentId: 2, orderNum: 1 },
  { id: 4, name: '销售', parentId: 1, orderNum: 1 },
]

const lastRequest = (service: any) => service.page.mock.calls.at(-1)?.[0]

function choose(w: any, value: any) {
  const select = w.findAllComponents({ name: 'cl-select' })[0]
  select.findComponent({ name: select.props('tree') ? 'ElTreeSelect' : 'ElSelect' }).vm.$emit('update:modelValue', value)
}

describe('cl-select', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('in the search bar a choice refreshes page 1 with the field; in an edit form it only gives the value', async () => {
    const service = fakeService()
    const item = { prop: 'status', component: { name: 'cl-select', props: { prop: 'status', options: [{ label: '启用', value: 1 }] } } }
    const w = mountWithCrud(
      page(
        () => ({ Crud: useCrud({ service }), Search: useSearch({ items: [item] }), Upsert: useUpsert({ items: [item] }) }),
        `<cl-crud ref="Crud"><cl-search ref="Search" /><cl-upsert ref="Upsert" /></cl-crud>`,
      ),
    )
    await settle()
    const vm: any = w.vm
    ;(vm.Crud as any).params.page = 4
    choose(w, 1)
    await settle()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, status: 1 })
    expect(vm.Search.getForm('status')).toBe(1)

    const calls = service.page.mock.calls.length
    vm.Upsert.add()
    await settle(5)
    const inForm = w.findAllComponents({ name: 'cl-select' }).at(-1)!
    inForm.findComponent({ name: 'ElSelect' }).vm.$emit('update:modelValue', 1)
    await settle()
    expect(vm.Upsert.form.status).toBe(1)
    expect(service.page.mock.calls.length).toBe(calls)
    w.unmount()
  })

  it('loads a tree through a service operation and with allLevelsId gives the chosen entry and all below it', async () => {
    const service = fakeService([], { list: vi.fn(async () => DEPTS) })
    const w = mountWithCrud(
      page(
        () => ({ Crud: useCrud({ service }), value: undefined as any }),
        `<cl-crud ref="Crud"><cl-select v-model="value" tree all-levels-id api="list" label-key="name" value-key="id" /></cl-crud>`,
      ),
    )
    await settle()
    expect(service.list).toHaveBeenCalled()
    choose(w, 2)
    await settle()
    expect((w.vm as any).value).toEqual([2, 3])
    choose(w, 99)
    await settle()
    expect((w.vm as any).value).toBeUndefined()
    w.unmount()
  })

  it('with current, the table’s rows are the choices and the edited entry with everything below it is disabled', async () => {
    const rows = [{ id: 1, name: 'a', children: [{ id: 2, name: 'b', children: [{ id: 3, name: 'c' }] }] }, { id: 4, name: 'd' }]
    const service = fakeService(rows)
    const w = mountWithCrud(
      page(
        () => ({
          Crud: useCrud({ service }, (crud) => crud.refresh()),
          Upsert: useUpsert({
            items: [{ prop: 'parentId', component: { name: 'cl-select', props: { tree: true, current: true, labelKey: 'name', valueKey: 'id' } } }],
          }),
        }),
        `<cl-crud ref="Crud"><cl-table :columns="[{ prop: 'name' }]" /><cl-upsert ref="Upsert" /></cl-crud>`,
      ),
    )
    await settle()
    const vm: any = w.vm
    vm.Upsert.append({ id: 2 })
    await settle(5)
    const tree: any = w.findComponent({ name: 'ElTreeSelect' })
    const data = tree.props('data')
    const flat = (list: any[]): any[] => list.flatMap((r) => [r, ...flat(r.children ?? [])])
    expect(flat(data).map((r: any) => [r.id, !!r.disabled])).toEqual([
      [1, false],
      [2, true],
      [3, true],
      [4, false],
    ])
    expect(rows[0].children![0]).not.toHaveProperty('disabled')
    w.unmount()
  })

  it.each([
    [true, [{ page: 1, size: 20, status: 0 }]],
    [false, []],
  ])('in a table header search (refresh on change %s) the header searches with the column\'s field, the selector never by itself', async (refreshOnChange, requests) => {
    const service = fakeService([{ id: 1, status: 0 }])
    const options = [{ label: '禁用', value: 0 }, { label: '启用', value: 1 }]
    const column = { prop: 'status', label: '状态', search: { component: { name: 'cl-select', props: { options } }, refreshOnChange } }
    const w = mountWithCrud(
      page(
        () => ({ Crud: useCrud({ service }, (crud) => crud.refresh()), Table: useTable({ columns: [column] }) }),
        `<cl-crud ref="Crud"><cl-table ref="Table" /></cl-crud>`,
      ),
    )
    await settle()
    await w.find('.cl-table-header__search').trigger('click')
    await settle()
    service.page.mockClear()
    choose(w, 0)
    await settle()
    expect(service.page.mock.calls.map((c: any[]) => c[0])).toEqual(requests)
    expect((w.vm as any).Crud.params).not.toHaveProperty('value')
    w.unmount()
  })
})

