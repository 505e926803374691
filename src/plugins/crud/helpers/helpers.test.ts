import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useCrud, useTable, useUpsert } from '../lib/inject'
import { fakeService, mountWithCrud, page, settle, spyMessages } from '../test/helpers'
import { Form, Table } from './index'

describe('table plugins', () => {
  let error: any
  beforeEach(() => {
    ;({ error } = spyMessages())
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  function mountTable(service: any, columns: any[], plugins: any[]) {
    return mountWithCrud(
      page(
        () => ({ Crud: useCrud({ service }, (crud) => crud.refresh()), Table: useTable({ columns, plugins }) }),
        `<cl-crud ref="Crud"><cl-table ref="Table" /></cl-crud>`,
      ),
    )
  }

  it('row editing: a click edits the row, "取消" restores it, "保存" sends it and a failure keeps it editing', async () => {
    const rows = [{ id: 1, name: 'Ada', age: 3 }]
    const service = fakeService(rows, { update: vi.fn().mockRejectedValueOnce({ message: '冲突' }).mockResolvedValue(undefined) })
    const w = mountTable(service, [{ prop: 'name', edit: true }, { prop: 'age' }, { type: 'op' }], [Table.rowEdit()])
    await settle()
    const cell = () => w.findAll('tbody td')[0]
    const op = () => w.findAll('tbody td')[2]
    await cell().trigger('click')
    await settle()
    expect(op().text()).toBe('保存取消')
    await cell().find('input').setValue('Eve')
    await op().findAll('button')[1].trigger('click')
    await settle()
    expect(cell().text()).toBe('Ada')
    expect(op().text()).toBe('编辑删除')

    await cell().trigger('click')
    await settle()
    await cell().find('input').setValue('Eve')
    await op().findAll('button')[0].trigger('click')
    await settle()
    expect(error).toHaveBeenCalledWith('冲突')
    expect(cell().find('input').exists()).toBe(true)
    await op().findAll('button')[0].trigger('click')
    await settle()
    expect(service.update).toHaveBeenLastCalledWith({ id: 1, name: 'Eve', age: 3 })
    expect(cell().text()).toBe('Eve')
    w.unmount()
  })

  it('tree table: the full list hangs by parentId, siblings in the direction of "sort", rows open and close by a click', async () => {
    const list = [
      { id: 1, name: 'a', parentId: null, orderNum: 1 },
      { id: 2, name: 'b', parentId: null, orderNum: 2 },
      { id: 3, name: 'c', parentId: 1, orderNum: 1 },
      { id: 4, name: 'd', parentId: 1, orderNum: 2 },
      { id: 5, name: 'e', parentId: 3, orderNum: 1 },
    ]
    // A null entry of the reply is no row.
    const service = fakeService([], { list: vi.fn(async () => [null, ...list.map((r) => ({ ...r }))]) })
    const w = mountTable(service, [{ prop: 'name' }], [Table.toTree()])
    await settle()
    const vm: any = w.vm
    expect(service.page).not.toHaveBeenCalled()
    expect(vm.Table.data.map((r: any) => [r.id, r.hasChildren, (r.children ?? []).map((c: any) => c.id)])).toEqual([
      [1, true, [3, 4]],
      [2, false, []],
    ])
    // The rows drawn and shown, with their depth.
    const shown = () =>
      w
        .findAll('tbody tr')
        .filter((tr) => (tr.element as HTMLElement).style.display !== 'none')
        .map((tr) => `${tr.classes().find((c) => c.startsWith('el-table__row--level-'))?.slice(-1) ?? 0}${tr.text()}`)
    const click = async (name: string) => {
      await w.findAll('tbody tr').find((tr) => tr.text() === name)!.trigger('click')
      await settle()
    }
    expect(shown()).toEqual(['0a', '0b'])
    await click('a')
    expect(shown()).toEqual(['0a', '1c', '1d', '0b'])
    await click('c')
    expect(shown()).toEqual(['0a', '1c', '2e', '1d', '0b'])
    // A row without children opens nothing; closing a row hides all below it.
    await click('d')
    await click('a')
    expect(shown()).toEqual(['0a', '0b'])

    await vm.Crud.refresh({ order: 'desc', prop: 'orderNum' })
    await settle()
    expect(service.list).toHaveBeenLastCalledWith(expect.objectContaining({ order: 'desc', prop: 'orderNum' }))
    await vm.Crud.refresh({ sort: 'desc' })
    await settle()
    expect(vm.Table.data.map((r: any) => [r.id, (r.children ?? []).map((c: any) => c.id)])).toEqual([
      [2, []],
      [1, [4, 3]],
    ])
    // Rows keep their state across refreshes: c was left open.
    await click('a')
    expect(shown()).toEqual(['0b', '0a', '1d', '1c', '2e'])
    w.unmount()
  })

  it('lazy tree table: children are kept aside and handed over when a row opens', async () => {
    const list = [
      { id: 1, name: 'a', parentId: null },
      { id: 3, name: 'c', parentId: 1 },
    ]
    const service = fakeService([], { list: vi.fn(async () => list.map((r) => ({ ...r }))) })
    const w = mountTable(service, [{ prop: 'name' }], [Table.toTree({ lazy: true })])
    await settle()
    const vm: any = w.vm
    const [root] = vm.Table.data
    expect(root.children).toBeUndefined()
    expect(root._children.map((r: any) => r.id)).toEqual([3])
    await w.find('tbody tr').trigger('click')
    await settle()
    expect(w.findAll('tbody tr').map((tr) => tr.text())).toEqual(['a', 'c'])
    w.unmount()
  })
})

describe('form plugins', () => {
  afterEach(() => {
    document.body.innerHTML = ''
  })

  it('setFocus puts the cursor in the first field, or the named one', async () => {
    for (const [plugin, index] of [
      [Form.setFocus(), 0],
      [Form.setFocus('b'), 1],
    ] as const) {
      const w = mountWithCrud(
        page(
          () => ({
            Crud: useCrud({ service: fakeService() }),
            Upsert: useUpsert({ items: [{ prop: 'a', component: 'el-input' }, { prop: 'b', component: 'el-input' }], plugins: [plugin] }),
          }),
          `<cl-crud ref="Crud"><cl-upsert ref="Upsert" /></cl-crud>`,
        ),
      )
      ;(w.vm as any).Upsert.add()
      await settle()
      await new Promise((r) => setTimeout(r, 30))
      expect(document.activeElement).toBe(document.querySelectorAll('.el-dialog input')[index])
      w.unmount()
      document.body.innerHTML = ''
    }
  })
})
