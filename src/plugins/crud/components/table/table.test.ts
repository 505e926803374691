import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { h, isReactive, nextTick, ref } from 'vue'
import { useCrud, useTable } from '../../lib/inject'
import { deferred, fakeService, mountWithCrud, page, settle, spyMessages } from '../../test/helpers'
import type { TableColumn } from './types'

const ROWS = [
  { id: 1, name: 'Ada', label: 'Ada', status: 1, tags: '1,2', html: '<b>bold</b>', createTime: '2024-01-01' },
  { id: 2, name: 'Bo', label: 'Bo', status: 0, tags: '2', html: '<img src=x onerror=alert(1)>', createTime: '2024-01-02' },
]

function crudPage(options: { service: any; columns: TableColumn[]; permission?: any; table?: Record<string, any> }, slots = '') {
  return page(
    () => {
      const Crud = useCrud({ service: options.service, permission: options.permission }, (crud) => crud.refresh())
      const Table = useTable({ columns: options.columns, ...(options.table ?? {}) })
      return { Crud, Table }
    },
    `<cl-crud ref="Crud">
       <cl-row><cl-refresh-btn /><cl-add-btn /><cl-multi-delete-btn /></cl-row>
       <cl-row><cl-table ref="Table">${slots}</cl-table></cl-row>
       <cl-row><cl-flex1 /><cl-pagination /></cl-row>
     </cl-crud>`,
  )
}

const cells = (w: any, col: number) => w.findAll('.el-table__body-wrapper tbody tr').map((tr: any) => tr.findAll('td')[col]?.text())

describe('cl-table', () => {
  beforeEach(() => {
    spyMessages()
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('a page is a short list of columns: rows, labels and the total appear', async () => {
    const service = fakeService(ROWS)
    const w = mountWithCrud(
      crudPage({
        service,
        columns: [
          { type: 'selection' },
          { label: '名称', prop: 'name' },
          { label: '状态', prop: 'status', dict: [{ label: '启用', value: 1 }, { label: '停用', value: 0 }] },
          { type: 'op' },
        ],
      }),
    )
    await settle()
    expect(service.page).toHaveBeenCalledWith({ page: 1, size: 20 })
    expect(cells(w, 1)).toEqual(['Ada', 'Bo'])
    expect(cells(w, 2)).toEqual(['启用', '停用'])
    expect(w.find('.el-table__header').text()).toContain('名称')
    expect(w.find('.el-table__header').text()).toContain('操作')
    expect(w.find('.el-pagination__total').text()).toContain('2')
    w.unmount()
  })

  it('draws a cell by slot, else formatter, else render, else component, else dictionary, else text — never as markup', async () => {
    const formatter = vi.fn((row: any) => row.html)
    const w = mountWithCrud(
      crudPage(
        {
          service: fakeService(ROWS),
          columns: [
            { label: 'slot', prop: 'name', formatter: () => 'not me' },
            { label: 'formatter', prop: 'html', formatter, render: () => 'not me' },
            { label: 'render', prop: 'label', render: (row: any) => h('i', { class: 'drawn' }, row.name.toUpperCase()), component: 'cl-text' },
            { label: 'component', prop: 'label', component: { name: 'cl-text', props: { formatter: (v: string) => `<${v}>` } } },
            { label: 'dict', prop: 'tags', dict: [{ label: 'A', value: '1' }, { label: 'B', value: '2' }] },
            { label: 'text', prop: 'html' },
          ],
        },
        `<template #column-name="{ row }"><u class="slot">{{ row.id }}</u></template>`,
      ),
    )
    await settle()
    expect(cells(w, 0)).toEqual(['1', '2'])
    expect(cells(w, 1)).toEqual(['<b>bold</b>', '<img src=x onerror=alert(1)>'])
    expect(formatter).toHaveBeenCalledWith(ROWS[0], expect.anything(), ROWS[0].html, 0)
    expect(w.findAll('.drawn').map((n) => n.text())).toEqual(['ADA', 'BO'])
    expect(cells(w, 3)).toEqual(['<Ada>', '<Bo>'])
    expect(cells(w, 4)).toEqual(['AB', 'B'])
    expect(cells(w, 5)).toEqual(['<b>bold</b>', '<img src=x onerror=alert(1)>'])
    expect(w.find('tbody b').exists()).toBe(false)
    expect(w.find('tbody img').exists()).toBe(false)
    w.unmount()
  })

  it('dictionary tags match strictly: text pieces find text values, and show themselves against numbers', async () => {
    const rows = [{ id: 1, a: '1,2', b: '1,2', t: 3 }]
    const w = mountWithCrud(
      crudPage({
        service: fakeService(rows),
        columns: [
          { prop: 'a', dict: [{ label: '一', value: '1' }, { label: '二', value: '2' }] },
          { prop: 'b', dict: [{ label: '一', value: 1 }, { label: '二', value: 2 }] },
          { prop: 't', dict: [{ label: '父', value: 1, children: [{ label: '子', value: 3 }] }] },
        ],
      }),
    )
    await settle()
    const tags = (col: number) => w.findAll('tbody tr')[0].findAll('td')[col].findAll('.el-tag').map((t) => t.text())
    expect(tags(0)).toEqual(['一', '二'])
    expect(tags(1)).toEqual(['1', '2'])
    expect(tags(2)).toEqual(['父 / 子'])
    w.unmount()
  })

  it('without the delete permission there is no delete button, no multi-delete and no menu entry', async () => {
    const service = { ...fakeService(ROWS), _permission: { delete: false, update: true } }
    const w = mountWithCrud(crudPage({ service, columns: [{ type: 'selection' }, { prop: 'name' }, { type: 'op' }] }))
    await settle()
    expect(w.findAll('.cl-table__op')[0].text()).toBe('编辑')
    expect(w.text()).not.toContain('删除')
    await w.findAll('tbody tr')[0].trigger('contextmenu')
    await settle()
    const menu = document.querySelector('.cl-context-menu')?.textContent ?? ''
    expect(menu).toContain('编辑')
    expect(menu).not.toContain('删除')
    w.unmount()
  })

  it('keeps the selection across refreshes by row key', async () => {
    let version = 0
    const service = fakeService([], {
      page: vi.fn(async () => ({ list: ROWS.map((r) => ({ ...r, version })), pagination: { page: 1, size: 20, total: 2 } })),
    })
    const w = mountWithCrud(crudPage({ service, columns: [{ type: 'selection' }, { prop: 'name' }] }))
    await settle()
    const vm: any = w.vm
    vm.Table.toggleRowSelection(vm.Table.data[1], true)
    await nextTick()
    const selection = vm.Crud.selection
    expect(selection.map((r: any) => r.id)).toEqual([2])

    version = 1
    await vm.Crud.refresh()
    await settle()
    expect(vm.Crud.selection).toBe(selection)
    expect(selection.map((r: any) => [r.id, r.version])).toEqual([[2, 1]])
    expect(w.find('.cl-multi-delete-btn, .el-button--danger').attributes('disabled')).toBeUndefined()
    w.unmount()
  })

  it('a column sorted descending by default asks for order and sort; a sort change goes back to page 1', async () => {
    const service = fakeService(ROWS)
    const w = mountWithCrud(
      crudPage({ service, columns: [{ prop: 'name' }, { prop: 'createTime', label: '创建时间', sortable: 'desc' }] }),
      { crud: { dict: { sort: { prop: 'order', order: 'sort' } } } },
    )
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 20, order: 'createTime', sort: 'desc' })
    const vm: any = w.vm
    vm.Crud.params.page = 4
    vm.Table.changeSort('name', 'asc')
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 20, order: 'name', sort: 'asc' })
    w.unmount()
  })

  it('changing the page size returns to page 1; changing the page keeps the size', async () => {
    const service = fakeService([], {
      page: vi.fn(async (p: any) => ({ list: [], pagination: { page: p.page, size: p.size, total: 500 } })),
    })
    const w = mountWithCrud(crudPage({ service, columns: [{ prop: 'name' }] }))
    await settle()
    await w.findAll('.el-pager li').find((li) => li.text() === '3')!.trigger('click')
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 3, size: 20 })
    const pagination: any = w.findComponent({ name: 'ElPagination' })
    pagination.vm.$emit('update:page-size', 50)
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 50 })
    w.unmount()
  })

  it('a reply of the wrong shape ends in an empty table without a loading overlay', async () => {
    const reply = deferred<any>()
    const service = fakeService([], { page: vi.fn(() => reply.promise) })
    const w = mountWithCrud(crudPage({ service, columns: [{ prop: 'name' }] }))
    await settle()
    expect((w.vm as any).Crud.loading).toBe(true)
    expect(w.find('.cl-table .el-loading-mask').exists()).toBe(true)
    reply.resolve({ rows: 'nope', pagination: 'x' })
    await settle()
    expect((w.vm as any).Crud.loading).toBe(false)
    expect(w.find('.cl-table .el-loading-mask').exists()).toBe(false)
    expect(w.find('.el-table__empty-block').text()).toContain('暂无数据')
    w.unmount()
  })

  it('a header search asks for page 1 with its field, and its close mark clears it', async () => {
    const service = fakeService(ROWS)
    const column: TableColumn = { prop: 'name', label: '名称', search: { component: { name: 'el-input' }, refreshOnChange: true } }
    const w = mountWithCrud(crudPage({ service, columns: [column] }))
    await settle()
    await w.find('.cl-table-header__search').trigger('click')
    await settle()
    const input = w.find('.cl-table-header__input input')
    await input.setValue('Ada')
    await input.trigger('change')
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 20, name: 'Ada' })
    await w.find('.cl-table-header__close').trigger('click')
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 20 })
    w.unmount()
  })

  it('the row menu selects, edits and sorts by the clicked column', async () => {
    const service = fakeService(ROWS)
    const w = mountWithCrud(crudPage({ service, columns: [{ type: 'selection' }, { prop: 'name', label: '名称', sortable: true }] }))
    await settle()
    const vm: any = w.vm
    const edits: any[] = []
    vm.Crud.mitt.on('crud.proxy', (e: any) => edits.push(e))
    await w.findAll('tbody tr')[0].findAll('td')[1].trigger('contextmenu')
    await settle()
    const entries = () => Array.from(document.querySelectorAll('.cl-context-menu__item')).map((e) => e.textContent)
    expect(entries()).toEqual(['刷新', '选择', '编辑', '删除', '名称 - 升序', '名称 - 降序'])
    ;(document.querySelectorAll('.cl-context-menu__item')[1] as HTMLElement).click()
    await settle()
    expect(vm.Crud.selection.map((r: any) => r.id)).toEqual([1])
    await w.findAll('tbody tr')[0].findAll('td')[1].trigger('contextmenu')
    await settle()
    expect(entries()[1]).toBe('取消选择')
    ;(document.querySelectorAll('.cl-context-menu__item')[5] as HTMLElement).click()
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 20, order: 'desc', prop: 'name' })
    w.unmount()
  })
  it('costs what a bare table costs: text cells hold only their text, rows go to the widget unwrapped, and still redraw on change', async () => {
    const options = ref<any[]>([])
    const rows = [{ id: 1, name: 'Ada', status: 1, meta: { a: 1 }, none: null }]
    const w = mountWithCrud(
      crudPage({
        service: fakeService(rows),
        columns: [
          { label: '名称', prop: 'name' },
          { label: 'meta', prop: 'meta' },
          { label: 'none', prop: 'none' },
          { label: '状态', prop: 'status', dict: options },
        ],
      }),
    )
    await settle()
    // No slot of ours around plain text: the cell holds what a bare table's cell holds.
    const cell = w.find('.el-table__body-wrapper tbody td .cell').element
    expect([...cell.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent)).toEqual(['Ada'])
    expect(cells(w, 1)).toEqual(['{"a":1}'])
    expect(cells(w, 2)).toEqual([''])
    expect(isReactive(w.findComponent({ name: 'ElTable' }).props('data'))).toBe(false)

    // A dictionary that arrives after the rows, and a row changed through the table, redraw.
    expect(cells(w, 3)).toEqual(['1'])
    options.value = [{ label: '启用', value: 1 }]
    await settle()
    expect(cells(w, 3)).toEqual(['启用'])
    ;(w.vm as any).Table.data[0].name = 'Bo'
    await settle()
    expect(cells(w, 0)).toEqual(['Bo'])
    w.unmount()
  })
})

describe('right-fixed columns of a narrow table', async () => {
  const { rightFixedFits } = await import('./columns')
  const cols = [
    { type: 'selection', width: 60 },
    { prop: 'name', label: 'Name', minWidth: 130, fixed: 'left' },
    { prop: 'remark', label: 'Remark', minWidth: 200 },
    { prop: 'orderNum', label: 'Order', width: 100, fixed: 'right' },
    { type: 'op', width: 200 },
  ]
  it.each([
    // selection 60 + name 130 + order 100 + op 200 = 490 fixed: 690 leaves 200 scrolling, 689 does not
    [690, true],
    [689, false],
    [404, false],
    [undefined, true],
  ])('a table %s px wide keeps them fixed: %s', (width, fits) => {
    expect(rightFixedFits(cols, width, 180)).toBe(fits)
  })

  it('the operation column without a width counts the configured one; hidden columns count nothing', () => {
    const list = [{ prop: 'a', label: 'A', fixed: 'right', width: 300, hidden: true }, { type: 'op' }]
    expect(rightFixedFits(list, 380, 180)).toBe(true)
    expect(rightFixedFits(list, 379, 180)).toBe(false)
  })
})
