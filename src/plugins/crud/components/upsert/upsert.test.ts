import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useCrud, useUpsert } from '../../lib/inject'
import { deferred, fakeService, mountWithCrud, page, settle, spyMessages } from '../../test/helpers'
import { pcaHook } from '/#/distpicker/hook'
import { registerFormHook } from '../form/value-hooks'
import type { UpsertOptions } from './types'

registerFormHook('pca', pcaHook)

function upsertPage(service: any, upsert: UpsertOptions) {
  return page(
    () => ({ Crud: useCrud({ service }), Upsert: useUpsert(upsert) }),
    `<cl-crud ref="Crud"><cl-upsert ref="Upsert" /></cl-crud>`,
  )
}

const dialog = () => document.querySelector('.cl-form.el-dialog, .el-dialog.cl-form') as HTMLElement | null
const isOpen = () => {
  const d = dialog()
  return !!d && (d.closest('.el-overlay') as HTMLElement | null)?.style.display !== 'none'
}
const input = (i = 0) => document.querySelectorAll<HTMLInputElement>('.el-dialog input')[i]
const button = (text: string) =>
  Array.from(document.querySelectorAll<HTMLButtonElement>('.el-dialog button')).find((b) => b.textContent?.trim() === text)

const ITEMS = [
  { label: '名称', prop: 'name', required: true, component: { name: 'el-input' } },
  { label: '城市', prop: 'address.city', component: { name: 'el-input' } },
  { label: '备注', prop: 'remark', hidden: (form: any) => form.name === 'hide', component: { name: 'el-input' } },
]

describe('cl-upsert', () => {
  let error: any
  let success: any
  beforeEach(() => {
    ;({ error, success } = spyMessages())
  })
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('edits a record: loads it, fills nested fields, saves with its id, says so and refreshes', async () => {
    const service = fakeService([{ id: 7, name: 'Ada', address: { city: 'Rome', zip: '1' }, remark: 'r' }])
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    ;(w.vm as any).Crud.rowEdit({ id: 7 })
    await settle(5)
    expect(service.info).toHaveBeenCalledWith({ id: 7 })
    expect(isOpen()).toBe(true)
    expect(dialog()!.textContent).toContain('编辑')
    expect(input(0).value).toBe('Ada')
    expect(input(1).value).toBe('Rome')

    input(1).value = 'Milan'
    input(1).dispatchEvent(new Event('input'))
    await settle()
    button('保存')!.click()
    await settle(8)
    expect(service.update).toHaveBeenCalledWith({ id: 7, name: 'Ada', address: { city: 'Milan', zip: '1' }, remark: 'r' })
    expect(success).toHaveBeenCalledWith('保存成功')
    expect(service.page).toHaveBeenCalled()
    w.unmount()
  })

  it('a required item left empty shows its message and sends nothing; a hidden item is not sent', async () => {
    const service = fakeService()
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    ;(w.vm as any).Upsert.add()
    await settle(5)
    button('保存')!.click()
    await settle(8)
    expect(document.querySelector('.el-form-item.is-error')).not.toBeNull()
    const item: any = w.findAllComponents({ name: 'ElFormItem' }).find((c: any) => c.props('prop') === 'name')
    expect(item.vm.$.exposed.validateMessage.value).toBe('名称不能为空')
    expect(service.add).not.toHaveBeenCalled()

    input(0).value = 'hide'
    input(0).dispatchEvent(new Event('input'))
    await settle()
    button('保存')!.click()
    await settle(8)
    expect(service.add).toHaveBeenCalledTimes(1)
    expect(service.add.mock.calls[0][0]).not.toHaveProperty('remark')
    expect(service.add.mock.calls[0][0]).toMatchObject({ name: 'hide' })
    w.unmount()
  })

  it.each([
    ['record', (d: any) => d.resolve({ id: 1, name: 'Ada' })],
    ['failure', (d: any) => d.reject({ message: '旧的失败' })],
  ])('ignores the %s of an earlier opening', async (_name, settleEarlier) => {
    const a = deferred<any>()
    const b = deferred<any>()
    const service = fakeService([], { info: vi.fn().mockReturnValueOnce(a.promise).mockReturnValueOnce(b.promise) })
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    const upsert = (w.vm as any).Upsert
    upsert.edit({ id: 1 })
    await settle()
    upsert.close()
    await settle()
    upsert.edit({ id: 2 })
    await settle()
    b.resolve({ id: 2, name: 'Bo' })
    await settle(5)
    settleEarlier(a)
    await settle(5)
    expect(upsert.form.id).toBe(2)
    expect(input(0).value).toBe('Bo')
    expect(upsert.Form.visible).toBe(true)
    expect(error).not.toHaveBeenCalled()
    w.unmount()
  })

  it.each([
    ['fails', () => Promise.reject({ message: '记录不存在' }), '记录不存在'],
    ['answers null', async () => null, '未能读取这条记录'],
    ['answers a list', async () => [{ id: 3 }], '未能读取这条记录'],
  ])('a load of an edit that %s closes the dialog with a message, so nothing can be saved without an id', async (_name, info, message) => {
    const service = fakeService([], { info: vi.fn(info) })
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    ;(w.vm as any).Crud.rowEdit({ id: 3 })
    await settle(8)
    expect(error).toHaveBeenCalledWith(message)
    expect((w.vm as any).Upsert.Form.visible).toBe(false)
    expect(service.update).not.toHaveBeenCalled()
    w.unmount()
  })

  it('in sync mode opens only once the record is there; otherwise at once with a loading overlay', async () => {
    for (const sync of [true, false]) {
      const reply = deferred<any>()
      const service = fakeService([], { info: vi.fn(() => reply.promise) })
      const w = mountWithCrud(upsertPage(service, { items: ITEMS, sync }))
      const upsert = (w.vm as any).Upsert
      upsert.edit({ id: 1 })
      await settle()
      expect(upsert.Form.visible).toBe(!sync)
      expect(upsert.Form.loading).toBe(true)
      reply.resolve({ id: 1, name: 'Ada' })
      await settle(5)
      expect(upsert.Form.visible).toBe(true)
      expect(upsert.Form.loading).toBe(false)
      expect(upsert.form.name).toBe('Ada')
      w.unmount()
      document.body.innerHTML = ''
    }
  })

  it('a failed save keeps the dialog open with its values', async () => {
    const service = fakeService([], { add: vi.fn().mockRejectedValue({ message: '名称重复' }) })
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    const upsert = (w.vm as any).Upsert
    upsert.append({ name: 'Ada' })
    await settle(5)
    button('保存')!.click()
    await settle(8)
    expect(error).toHaveBeenCalledWith('名称重复')
    expect(upsert.Form.visible).toBe(true)
    expect(upsert.Form.saving).toBe(false)
    expect(upsert.form.name).toBe('Ada')
    w.unmount()
  })

  it('details are read-only: disabled, without footer', async () => {
    const service = fakeService([{ id: 1, name: 'Ada' }])
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    ;(w.vm as any).Crud.rowInfo({ id: 1 })
    await settle(5)
    expect(dialog()!.textContent).toContain('详情')
    expect(input(0).disabled).toBe(true)
    expect(button('保存')).toBeUndefined()
    w.unmount()
  })

  it('chains hooks and lets a page take over loading and saving', async () => {
    const calls: string[] = []
    const service = fakeService()
    const w = mountWithCrud(
      upsertPage(service, {
        items: ITEMS,
        onOpened: (form) => calls.push('opened:' + form.name),
        onInfo: (row, { done }) => done({ id: row.id, name: 'local' }),
        onSubmit: (data, { next }) => next({ ...data, extra: 1 }),
        onClosed: () => calls.push('closed'),
      }),
    )
    const upsert = (w.vm as any).Upsert
    upsert.edit({ id: 5 })
    await settle(5)
    expect(service.info).not.toHaveBeenCalled()
    button('保存')!.click()
    await settle(8)
    expect(JSON.parse(JSON.stringify(service.update.mock.calls[0][0]))).toEqual({ id: 5, name: 'local', extra: 1 })
    expect(calls).toEqual(['opened:local', 'closed'])
    w.unmount()
  })

  describe('fields that hooks build from other fields', () => {
    const ITEMS_BUILT = [
      { label: '名称', prop: 'name', component: { name: 'el-input' } },
      { label: '时间', prop: 'time', hook: 'datetimeRange', component: { name: 'el-input' } },
      { label: '省市区', prop: 'pca', hook: 'pca', component: { name: 'el-input' } },
    ]
    const RECORD = {
      id: 4,
      name: 'Ada',
      startTime: '2026-01-01 00:00:00',
      endTime: '2026-01-31 23:59:59',
      province: '北京市',
      city: '市辖区',
      district: '东城区',
    }

    it.each([
      ['an untouched edit', (w: any) => w.vm.Crud.rowEdit({ id: 4 }), 'update'],
      ['details', (w: any) => w.vm.Crud.rowInfo({ id: 4 }), undefined],
      ['an append', (w: any) => w.vm.Crud.rowAppend({ ...RECORD, id: undefined }), 'add'],
    ])('are filled for %s and sent back as the record had them', async (_name, open, op) => {
      const service = fakeService([RECORD])
      const w = mountWithCrud(upsertPage(service, { items: ITEMS_BUILT }))
      open(w)
      await settle(6)
      const form = (w.vm as any).Upsert.form
      expect(form.time).toEqual(['2026-01-01 00:00:00', '2026-01-31 23:59:59'])
      expect(form.pca).toEqual(['北京市', '市辖区', '东城区'])
      if (!op) return w.unmount()

      button('保存')!.click()
      await settle(8)
      const sent = JSON.parse(JSON.stringify((service as any)[op].mock.calls[0][0]))
      const { id: _id, ...stored } = RECORD
      expect(sent).toMatchObject(stored)
      expect(sent).not.toHaveProperty('time')
      expect(sent).not.toHaveProperty('pca')
      w.unmount()
    })

    it('a record without those fields keeps the opened form\'s defaults', async () => {
      const service = fakeService([{ id: 5, name: 'Bo' }])
      const items = [
        { label: '名称', prop: 'name', component: { name: 'el-input' } },
        { label: '标签', prop: 'tags', value: ['a'], hook: 'split', component: { name: 'el-input' } },
        { label: '开关', prop: 'on', value: true, hook: 'boolean', component: { name: 'el-switch' } },
      ]
      const w = mountWithCrud(upsertPage(service, { items }))
      ;(w.vm as any).Crud.rowEdit({ id: 5 })
      await settle(6)
      expect((w.vm as any).Upsert.form).toMatchObject({ name: 'Bo', tags: ['a'], on: true })
      w.unmount()
    })
  })

  it('what one opening changes in its items does not reach the next', async () => {
    const service = fakeService([{ id: 7, name: 'Ada', remark: 'r' }])
    const w = mountWithCrud(upsertPage(service, { items: ITEMS }))
    const upsert = (w.vm as any).Upsert
    upsert.add()
    await settle(5)
    upsert.hideItem('remark')
    upsert.setProps('name', { placeholder: 'only now' })
    await settle()
    expect(document.querySelectorAll('.el-dialog input').length).toBe(2)
    upsert.close()
    await settle(5)

    ;(w.vm as any).Crud.rowEdit({ id: 7 })
    await settle(6)
    expect(document.querySelectorAll('.el-dialog input').length).toBe(3)
    expect(input(2).value).toBe('r')
    expect(input(0).placeholder).not.toBe('only now')
    expect(ITEMS[2]).not.toHaveProperty('rules')
    w.unmount()
  })
})
