import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useCrud, useTable } from '../../lib/inject'
import { fakeService, mountWithCrud, page, settle, spyMessages } from '../../test/helpers'

describe('cl-switch in a table cell', () => {
  let error: any
  beforeEach(() => {
    ;({ error } = spyMessages())
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  function mountRows(rows: any[], service = fakeService(rows)) {
    const w = mountWithCrud(
      page(
        () => ({
          Crud: useCrud({ service }, (crud) => crud.refresh()),
          Table: useTable({ columns: [{ prop: 'status', component: { name: 'cl-switch' } }] }),
        }),
        `<cl-crud ref="Crud"><cl-table ref="Table" /></cl-crud>`,
      ),
    )
    return { w, service }
  }

  it('saves the row’s id and the field first, then shows the new state', async () => {
    const { w, service } = mountRows([{ id: 5, status: 1 }])
    await settle()
    await w.find('.el-switch').trigger('click')
    await settle()
    expect(service.update).toHaveBeenCalledWith({ id: 5, status: 0 })
    expect((w.vm as any).Table.data[0].status).toBe(0)
    w.unmount()
  })

  it('sends nothing for a value that is neither of the two, and keeps the old state on failure', async () => {
    const { w, service } = mountRows([{ id: 6, status: 7 }])
    await settle()
    await w.find('.el-switch').trigger('click')
    await settle()
    expect(service.update).not.toHaveBeenCalled()
    expect((w.vm as any).Table.data[0].status).toBe(7)
    w.unmount()

    const failing = fakeService([{ id: 8, status: 0 }], { update: vi.fn().mockRejectedValue({ message: '无权限' }) })
    const second = mountRows([{ id: 8, status: 0 }], failing)
    await settle()
    await second.w.find('.el-switch').trigger('click')
    await settle()
    expect(error).toHaveBeenCalledWith('无权限')
    expect((second.w.vm as any).Table.data[0].status).toBe(0)
    second.w.unmount()
  })
})
