import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mountWithCrud, page, settle, spyMessages } from '../../test/helpers'

const PEOPLE = Array.from({ length: 25 }, (_, i) => ({ id: i + 1, nickName: 'P' + (i + 1), avatarUrl: '' }))

function pagedService(total = PEOPLE.length) {
  return {
    namespace: 'admin/user/info',
    page: vi.fn(async (p: any) => {
      const size = Number(p.size) || 10
      const page = Number(p.page) || 1
      return { list: PEOPLE.slice((page - 1) * size, page * size), pagination: { page, size, total } }
    }),
  }
}

function mountPicker(service: any, props = '') {
  return mountWithCrud(
    page(() => ({ service, value: undefined as any, columns: [{ prop: 'nickName', label: '昵称' }] }), `<cl-select-table ref="Picker" v-model="value" :service="service" :columns="columns" ${props} />`),
  )
}

const inner = (w: any) => w.findAllComponents({ name: 'cl-crud' })[0].vm as any
const table = (w: any) => w.findAllComponents({ name: 'cl-table' })[0].vm as any
const footerButton = (text: string) =>
  Array.from(document.querySelectorAll<HTMLButtonElement>('.el-dialog button')).find((b) => b.textContent?.trim() === text)

describe('ClSelectTable', () => {
  let warning: any
  beforeEach(() => {
    ;({ warning } = spyMessages())
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('keeps the pending choice across pages and gives the ids', async () => {
    const service = pagedService()
    const w = mountPicker(service)
    await w.find('.cl-select-table__picker').trigger('click')
    await settle(5)
    expect(service.page).toHaveBeenCalledWith({ page: 1, size: 10 })
    table(w).toggleRowSelection(table(w).data[0], true)
    table(w).toggleRowSelection(table(w).data[1], true)
    await settle()
    await inner(w).refresh({ page: 2 })
    await settle()
    table(w).toggleRowSelection(table(w).data[4], true)
    await settle()
    await inner(w).refresh({ page: 1 })
    await settle(3)
    table(w).toggleRowSelection(table(w).data.find((r: any) => r.id === 1), false)
    await settle()
    footerButton('选择')!.click()
    await settle()
    expect((w.vm as any).value).toEqual([2, 15])
    w.unmount()
  })

  it('"全选" says so when the server holds more than it gave', async () => {
    const service = pagedService(20000)
    service.page.mockImplementation(async (p: any) => ({ list: PEOPLE.slice(0, 5), pagination: { page: 1, size: p.size, total: 20000 } }))
    const w = mountPicker(service)
    await w.find('.cl-select-table__picker').trigger('click')
    await settle(5)
    footerButton('全选')!.click()
    await settle(5)
    expect(service.page).toHaveBeenLastCalledWith({ page: 1, size: 10000 })
    expect(warning).toHaveBeenCalledWith('全选只取到前 5 条，共 20000 条')
    expect((w.vm as any).value).toEqual([1, 2, 3, 4, 5])
    w.unmount()
  })

  it('in single mode "选择" chooses one record and the picker shows it', async () => {
    const service = pagedService()
    const w = mountPicker(service, ':multiple="false" picker-type="text"')
    await w.find('.cl-select-table__picker').trigger('click')
    await settle(5)
    const buttons = Array.from(document.querySelectorAll<HTMLButtonElement>('.cl-table__op button'))
    expect(buttons.map((b) => b.textContent?.trim()).slice(0, 2)).toEqual(['选择', '选择'])
    buttons[2].click()
    await settle()
    expect((w.vm as any).value).toBe(3)
    expect(w.find('.cl-select-table__picker').text()).toBe('P3')
    w.unmount()
  })
})
