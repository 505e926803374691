// A whole page on the library, written as a page would be: a service, columns, form items and
// search items, and nothing else.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useCrud, useSearch, useTable, useUpsert } from './index'
import { resetTestService } from './lib/service'
import { mountWithCrud, page, settle, spyMessages } from './test/helpers'

const STATUS = [
  { label: '停用', value: 0, type: 'info' },
  { label: '启用', value: 1, type: 'success' },
]

const DemoPage = page(
  () => {
    const Crud = useCrud({ service: 'test' }, (crud) => crud.refresh())
    const Table = useTable({
      columns: [
        { type: 'selection' },
        { label: '姓名', prop: 'name' },
        { label: '账号', prop: 'account' },
        { label: '状态', prop: 'status', dict: STATUS },
        { label: '工资', prop: 'wages', sortable: 'desc' },
        { type: 'op', buttons: ['info', 'edit', 'delete'] },
      ],
    })
    const Upsert = useUpsert({
      items: [
        { label: '姓名', prop: 'name', required: true, component: { name: 'el-input' } },
        { label: '状态', prop: 'status', value: 1, component: { name: 'el-radio-group', options: STATUS } },
      ],
    })
    const Search = useSearch({ items: [{ prop: 'status', component: { name: 'cl-select', props: { prop: 'status', options: STATUS } } }] })
    return { Crud, Table, Upsert, Search }
  },
  `<cl-crud ref="Crud">
     <cl-row><cl-refresh-btn /><cl-add-btn /><cl-multi-delete-btn /><cl-flex1 /><cl-search ref="Search" /></cl-row>
     <cl-row><cl-table ref="Table" /></cl-row>
     <cl-row><cl-flex1 /><cl-pagination /></cl-row>
     <cl-upsert ref="Upsert" />
   </cl-crud>`,
)

const names = (w: any) => w.findAll('.cl-table tbody tr').map((tr: any) => tr.findAll('td')[1].text())
const dialogButton = (text: string) =>
  Array.from(document.querySelectorAll<HTMLButtonElement>('.el-dialog button')).find((b) => b.textContent?.trim() === text)!
const boxButton = () => document.querySelector<HTMLButtonElement>('.el-message-box__btns .el-button--primary')!

describe('a page made of columns, form items and search items', () => {
  beforeEach(() => {
    resetTestService()
    spyMessages()
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('lists, filters, adds, edits and deletes records of the sample service', async () => {
    const w = mountWithCrud(DemoPage, { crud: { dict: { sort: { prop: 'order', order: 'sort' } } } })
    await settle(5)
    expect(w.findAll('.cl-table tbody tr')).toHaveLength(9)
    expect(names(w)[0]).toBe('郑悦')
    expect(w.find('.el-pagination__total').text()).toContain('9')

    const vm: any = w.vm
    w.findAllComponents({ name: 'ElSelect' })[0].vm.$emit('update:modelValue', 0)
    await settle(5)
    expect(w.findAll('.cl-table tbody tr')).toHaveLength(3)

    await w.findAll('button').find((b) => b.text() === '新增')!.trigger('click')
    await settle(5)
    const input = document.querySelector<HTMLInputElement>('.el-dialog input')!
    input.value = '新人'
    input.dispatchEvent(new Event('input'))
    await settle()
    dialogButton('保存').click()
    await settle(8)
    vm.Search.reset()
    await settle(5)
    expect(names(w)).toContain('新人')
    expect(w.find('.el-pagination__total').text()).toContain('10')

    vm.Crud.rowEdit(vm.Table.data.find((r: any) => r.name === '新人'))
    await settle(5)
    expect(document.querySelector<HTMLInputElement>('.el-dialog input')!.value).toBe('新人')
    const edit = document.querySelector<HTMLInputElement>('.el-dialog input')!
    edit.value = '老人'
    edit.dispatchEvent(new Event('input'))
    await settle()
    dialogButton('保存').click()
    await settle(8)
    expect(names(w)).toContain('老人')

    vm.Crud.rowDelete(vm.Table.data.find((r: any) => r.name === '老人'))
    await settle()
    boxButton().click()
    await settle(8)
    expect(names(w)).not.toContain('老人')
    expect(w.findAll('.cl-table tbody tr')).toHaveLength(9)
    w.unmount()
  })
})
