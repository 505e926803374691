import { afterEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { createCatalogue } from '/@/service/catalogue'
import { useAdvSearch, useCrud, useSearch } from '../../lib/inject'
import { setDictionarySource } from '../../lib/dictionary'
import { Search } from '../../helpers'
import { autoSearchItems } from '../../helpers/set-auto'
import { deferred, fakeService, mountWithCrud, page, settle, spyMessages } from '../../test/helpers'

// The catalogue's levels are walked by name here, as a page's service would be.
const catalogue = createCatalogue().service as any

function searchPage(service: any, search: Record<string, any>, template = '<cl-search ref="Search" />') {
  return page(() => ({ Crud: useCrud({ service }), Search: useSearch(search) }), `<cl-crud ref="Crud">${template}</cl-crud>`)
}

const lastRequest = (service: any) => service.page.mock.calls.at(-1)?.[0]

describe('search bar', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    setDictionarySource(undefined)
    document.body.innerHTML = ''
  })

  it('searches from page 1 without empty texts, and a cleared field stops filtering', async () => {
    const service = fakeService()
    const w = mountWithCrud(
      searchPage(service, {
        items: [
          { prop: 'name', component: { name: 'el-input' } },
          { prop: 'status', component: { name: 'el-input' } },
        ],
      }),
    )
    await settle()
    const vm: any = w.vm
    vm.Crud.params.page = 5
    vm.Search.setForm('name', 'Ada')
    vm.Search.setForm('status', '')
    await vm.Search.search()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, name: 'Ada' })

    vm.Search.setForm('status', 1)
    await vm.Search.search()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, name: 'Ada', status: 1 })

    vm.Search.clear()
    await vm.Search.search()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20 })
    expect(vm.Crud.params).toEqual({ page: 1, size: 20 })
    w.unmount()
  })

  it('reset clears every field, also those an item’s hook names, returns to the first values and searches once', async () => {
    const service = fakeService()
    const onReset = vi.fn()
    const w = mountWithCrud(
      page(
        () => ({
          Crud: useCrud({ service }),
          Search: useSearch({
            data: { type: 2 },
            resetBtn: true,
            items: [
              { prop: 'type', component: { name: 'el-input' } },
              { prop: 'time', hook: { bind: [], submit: [], reset: (p: string) => ['start' + p, 'end' + p] }, component: { name: 'el-input' } },
            ],
          }),
          onReset,
        }),
        `<cl-crud ref="Crud"><cl-search ref="Search" @reset="onReset" /></cl-crud>`,
      ),
    )
    await settle()
    const vm: any = w.vm
    await vm.Crud.refresh({ starttime: 'a', endtime: 'b', type: 3 })
    vm.Search.setForm('type', 3)
    const calls = service.page.mock.calls.length
    const reset = Array.from((w.element as HTMLElement).querySelectorAll('button')).find((b) => b.textContent?.includes('重置'))!
    reset.click()
    await settle()
    expect(service.page.mock.calls.length).toBe(calls + 1)
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, type: 2 })
    expect(onReset).toHaveBeenCalledWith({ type: undefined, time: undefined, starttime: undefined, endtime: undefined })
    w.unmount()
  })

  it('a page’s onSearch may add parameters through next', async () => {
    const service = fakeService()
    const w = mountWithCrud(
      searchPage(service, {
        items: [{ prop: 'name', component: { name: 'el-input' } }],
        onSearch: (form: any, { next }: any) => next({ name: String(form.name).trim(), scope: 'all' }),
      }),
    )
    await settle()
    const vm: any = w.vm
    vm.Search.setForm('name', ' Bo ')
    vm.Search.search()
    await settle()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, name: 'Bo', scope: 'all' })
    w.unmount()
  })

  it('a bar without items and without a search description shows no buttons', async () => {
    const w = mountWithCrud(searchPage(fakeService(), {}), { crud: { style: { search: { plugins: [Search.setAuto()] } } } })
    await settle()
    expect(w.find('.cl-search button').exists()).toBe(false)
    w.unmount()
  })

  it('builds its items from the service’s search description', async () => {
    const goods = { ...catalogue.demo.goods, page: vi.fn(async () => ({ list: [], pagination: {} })) }
    const w = mountWithCrud(searchPage(goods, {}), { crud: { style: { search: { plugins: [Search.setAuto()] } } } })
    await settle()
    const vm: any = w.vm
    expect(vm.Search.config.items.map((i: any) => [i.prop, i.label, i.component.name])).toEqual([
      ['status', undefined, 'cl-select'],
      ['title', undefined, 'el-input'],
      ['keyWord', undefined, 'el-input'],
    ])
    expect(vm.Search.config.items[0].component.props.options).toEqual([
      { label: '禁用', value: 0 },
      { label: '启用', value: 1 },
    ])
    expect(w.find('.cl-select .el-select__placeholder').text()).toBe('搜索状态')
    expect(w.findAll('.cl-search .el-input input').map((i) => i.attributes('placeholder'))).toEqual(['搜索标题', '搜索描述'])
    w.unmount()
  })
})

describe('search buttons', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it.each([
    ['the search bar', `<cl-search ref="Bar" :items="[{ prop: 'name', component: { name: 'el-input' } }]" />`, '.cl-search'],
    ['the keyword search', `<cl-search-key ref="Bar" />`, '.cl-search-key'],
  ])('%s spins until the newest of two overlapping searches has ended', async (_name, template, scope) => {
    const older = deferred<any>()
    const newer = deferred<any>()
    const service = fakeService([], { page: vi.fn().mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise) })
    const w = mountWithCrud(page(() => ({ Crud: useCrud({ service }) }), `<cl-crud ref="Crud">${template}</cl-crud>`))
    await settle()
    const vm: any = w.vm
    const spinning = () => w.find(`${scope} .el-button--primary`).classes().includes('is-loading')
    vm.$refs.Bar.search()
    vm.$refs.Bar.search()
    await settle()
    expect(service.page).toHaveBeenCalledTimes(2)
    expect(spinning()).toBe(true)
    older.resolve({ list: [] })
    await settle()
    expect(spinning()).toBe(true)
    newer.resolve({ list: [] })
    await settle()
    expect(spinning()).toBe(false)
    w.unmount()
  })
})

describe('automatic search items', () => {
  it('follow the options: labels, ignored fields, own components, dictionaries by name', () => {
    const user = catalogue.user.info.search
    expect(autoSearchItems(user, { hideLabel: false }, false).map((i) => [i.prop, i.label])).toEqual([
      ['status', '状态'],
      ['gender', '性别'],
      ['loginType', '登录方式'],
      ['keyWord', '关键字'],
    ])
    expect(autoSearchItems(user, undefined, true).find((i) => i.prop === 'keyWord')!.component).toMatchObject({
      props: { placeholder: '搜索昵称、手机号', style: { width: '200px' } },
    })
    const custom = autoSearchItems(user, { ignoreFields: ['gender'], customComponent: (f) => (f.propertyName === 'status' ? 'cl-switch' : null) }, true)
    expect(custom.map((i) => [i.prop, i.component])).toEqual([
      ['status', 'cl-switch'],
      ['loginType', expect.objectContaining({ name: 'cl-select' })],
      ['keyWord', expect.objectContaining({ name: 'el-input' })],
    ])

    const live = ref([{ label: '电子', value: 1 }])
    setDictionarySource((key) => (key === 'goodsType' ? live : undefined))
    const [typeItem] = autoSearchItems({ fieldEq: [{ propertyName: 'type', comment: '分类', dict: 'goodsType' } as any] }, undefined, true)
    expect((typeItem.component as any).props.options).toBe(live)
    expect(autoSearchItems(undefined, undefined, true)).toEqual([])
  })
})

describe('keyword search', () => {
  /** A keyword search alone in its CRUD, on a clock the test moves. */
  async function bareKeySearch() {
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] })
    const service = fakeService()
    const w = mountWithCrud(page(() => ({ Crud: useCrud({ service }) }), `<cl-crud ref="Crud"><cl-search-key /></cl-crud>`))
    await settle()
    return { service, w, input: w.find('.cl-search-key__input input') }
  }

  afterEach(() => {
    vi.useRealTimers()
    document.body.innerHTML = ''
  })

  it('sends the chosen field only, clearing the other listed fields', async () => {
    const service = fakeService()
    const w = mountWithCrud(
      page(
        () => ({ Crud: useCrud({ service }), fields: [{ label: '名称', value: 'name' }, { label: '账号', value: 'account' }] }),
        `<cl-crud ref="Crud"><cl-search-key ref="Key" field="account" :field-list="fields" /></cl-crud>`,
      ),
    )
    await settle()
    const vm: any = w.vm
    await vm.Crud.refresh({ name: 'old' })
    const input = w.find('.cl-search-key__input input')
    expect(input.attributes('placeholder')).toBe('请输入账号')
    await input.setValue('u1')
    await input.trigger('keyup', { key: 'Enter' })
    await settle()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, account: 'u1' })
    w.unmount()
  })

  it('leaving the input by a click on its button searches once', async () => {
    const { service, w, input } = await bareKeySearch()
    await input.setValue('abc')
    await input.trigger('change')
    await w.find('.cl-search-key button').trigger('click')
    await settle()
    expect(service.page).toHaveBeenCalledTimes(1)
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, keyWord: 'abc' })
    vi.advanceTimersByTime(301)
    await w.find('.cl-search-key button').trigger('click')
    await settle()
    expect(service.page).toHaveBeenCalledTimes(2)
    w.unmount()
  })

  it('a second text searched at once after the first is searched too', async () => {
    const { service, w, input } = await bareKeySearch()
    // Enter commits the text (a change) and comes as a key too: one search each time.
    for (const text of ['uid-6', 'uid-15']) {
      await input.setValue(text)
      await input.trigger('change')
      await input.trigger('keyup', { key: 'Enter' })
      await settle()
      vi.advanceTimersByTime(50)
    }
    expect(service.page.mock.calls.map((c: any[]) => c[0].keyWord)).toEqual(['uid-6', 'uid-15'])
    w.unmount()
  })
})

describe('advanced search', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('keeps its values between openings; "清空" clears them without searching; search asks for page 1', async () => {
    spyMessages()
    const service = fakeService()
    const w = mountWithCrud(
      page(
        () => ({ Crud: useCrud({ service }), Adv: useAdvSearch({ items: [{ prop: 'city', component: { name: 'el-input' } }] }) }),
        `<cl-crud ref="Crud"><cl-adv-btn /><cl-adv-search ref="Adv" /></cl-crud>`,
      ),
    )
    await settle()
    const vm: any = w.vm
    await w.find('button').trigger('click')
    await settle()
    vm.Adv.setForm('city', 'Rome')
    vm.Crud.params.page = 3
    vm.Adv.search()
    await settle()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20, city: 'Rome' })

    await w.find('button').trigger('click')
    await settle()
    expect(vm.Adv.getForm('city')).toBe('Rome')
    const calls = service.page.mock.calls.length
    const clear = Array.from(document.querySelectorAll<HTMLButtonElement>('.cl-adv-search button')).find((b) => b.textContent?.trim() === '清空')!
    clear.click()
    await settle()
    expect(vm.Adv.getForm('city')).toBeUndefined()
    expect(service.page.mock.calls.length).toBe(calls)
    vm.Adv.search()
    await settle()
    expect(lastRequest(service)).toEqual({ page: 1, size: 20 })
    w.unmount()
  })
})
