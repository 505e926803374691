import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { isRef } from 'vue'
import { service } from '/@/service'
import { setDictionarySource } from '/#/crud'
import { dictionaryItems } from '/#/crud/lib/dictionary'
import dictConfig from '../config'
import { useDict } from '../index'
import { useDictStore } from './dict'

// Two types: "itemType" with a nested item and an item without value, "language" flat.
const reply = () => ({
  itemType: [
    { id: 1, typeId: 1, name: '网站', value: 'web', orderNum: 1, parentId: null },
    { id: 2, typeId: 1, name: '应用', value: 'app', orderNum: 3, parentId: null },
    { id: 3, typeId: 1, name: '小程序', value: 'mini', orderNum: 1, parentId: 2 },
    { id: 4, typeId: 1, name: '桌面', value: '', orderNum: 2, parentId: 2 },
    { id: 5, typeId: 1, name: '其他', orderNum: 2, parentId: 77 },
  ],
  language: [{ id: 9, typeId: 2, name: '英语', value: 'enUS', orderNum: 1, parentId: null }],
})

function deferred<T>() {
  let resolve!: (v: T) => void
  let reject!: (e: unknown) => void
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)))
  return { promise, resolve, reject }
}

const names = (list: any[]) => list.map((i) => i.name)

describe('dictionary store', () => {
  let data: MockInstance<(p?: { types?: string[] }) => Promise<any>>

  beforeEach(() => {
    setActivePinia(createPinia())
    data = vi.spyOn(service.dict.info, 'data').mockImplementation(async () => reply()) as any
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)
  })
  afterEach(() => vi.restoreAllMocks())

  it('holds each type as a tree: label from the name, the id for an empty value, orderNum descending', async () => {
    const { dict } = useDict()
    await dict.refresh()
    expect(data).toHaveBeenCalledWith({})
    const tree = dict.data.itemType
    // The orphan (parent 77) is a top-level item.
    expect(names(tree)).toEqual(['应用', '其他', '网站'])
    expect(names(tree[0].children)).toEqual(['桌面', '小程序'])
    expect(tree[0].children[0]).toMatchObject({ label: '桌面', value: 4 })
    expect(tree[1]).toMatchObject({ label: '其他', value: 5 })
    // get: the top level ascending, and live.
    const list = dict.get('itemType')
    expect(names(list.value)).toEqual(['网站', '其他', '应用'])
    expect(names(dict.get('itemType', 'desc').value)).toEqual(['应用', '其他', '网站'])
    expect(dict.get('nothing').value).toEqual([])
    data.mockResolvedValueOnce({ itemType: [{ id: 8, name: '新', value: 'n' }] })
    await dict.refresh(['itemType'])
    expect(names(list.value)).toEqual(['新'])
  })

  it('find: a copy per value with the ancestors in its label, undefined for a miss, undefined values skipped', async () => {
    const { dict } = useDict()
    await dict.refresh()
    const found = dict.find('itemType', ['web', undefined, 'nope', 4])
    expect(found.map((f) => f?.label)).toEqual(['网站', undefined, '应用 / 桌面'])
    // Repeated calls never stack the ancestors, and the stored items keep their own labels.
    for (let i = 0; i < 3; i++) expect(dict.find('itemType', 'mini')[0]?.label).toBe('应用 / 小程序')
    expect(dict.data.itemType[0].children[1].label).toBe('小程序')
    expect(dict.find('itemType', '4')).toEqual([undefined])
    expect(dict.find('unknown', 'web')).toEqual([undefined])
  })

  it('find walks depth first in get order: the first of two equal values wins', async () => {
    data.mockResolvedValueOnce({
      t: [
        { id: 1, name: 'B', value: 'x', orderNum: 2 },
        { id: 2, name: 'A', value: 'p', orderNum: 1 },
        { id: 3, name: 'A1', value: 'x', orderNum: 1, parentId: 2 },
      ],
    })
    const { dict } = useDict()
    await dict.refresh()
    expect(dict.find('t', 'x')[0]?.label).toBe('A / A1')
  })

  it.each([
    ['a type asked for but missing from the reply', { language: [] }, []],
    ['a type that is not a list', { itemType: { id: 1 } }, []],
    ['a type whose entries are not all records', { itemType: [null, 7, { id: 1, name: 'x', value: 'x' }] }, ['x']],
  ])('%s', async (_name, answer, expected) => {
    const { dict } = useDict()
    await dict.refresh()
    data.mockResolvedValueOnce(answer)
    await dict.refresh(['itemType'])
    expect(names(dict.data.itemType)).toEqual(expected)
  })

  it('a refresh of some types sends them without empty keys and leaves every other type as it was', async () => {
    const { dict } = useDict()
    await dict.refresh()
    const language = dict.data.language
    data.mockResolvedValueOnce({ itemType: [{ id: 1, name: '一', value: 1 }] })
    await dict.refresh(['itemType', '', null, undefined])
    expect(data).toHaveBeenLastCalledWith({ types: ['itemType'] })
    expect(names(dict.data.itemType)).toEqual(['一'])
    expect(dict.data.language).toEqual(language)
  })

  it.each([
    ['the request fails', () => Promise.reject({ message: '服务异常' })],
    ['the reply is not a map of types', async () => [1, 2]],
    ['the reply is empty', async () => null],
  ])('when %s the map stays and the promise resolves with it', async (_name, answer) => {
    const { dict } = useDict()
    await dict.refresh()
    const before = JSON.stringify(dict.data)
    data.mockImplementationOnce(answer as any)
    await expect(dict.refresh(['itemType'])).resolves.toBe(dict.data)
    expect(JSON.stringify(dict.data)).toBe(before)
  })

  it('a late reply of an older refresh does not overwrite a newer one', async () => {
    const { dict } = useDict()
    const older = deferred<any>()
    const newer = deferred<any>()
    data.mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise)
    const first = dict.refresh()
    const second = dict.refresh(['itemType'])
    newer.resolve({ itemType: [{ id: 2, name: '新', value: 'n' }] })
    await second
    older.resolve({ itemType: [{ id: 1, name: '旧', value: 'o' }], language: [{ id: 9, name: '英语', value: 'enUS' }] })
    await first
    expect(names(dict.data.itemType)).toEqual(['新'])
    // What only the older reply carried is still taken.
    expect(names(dict.data.language)).toEqual(['英语'])
  })

  it('a reply key "__proto__" is not taken', async () => {
    data.mockResolvedValueOnce(JSON.parse('{"__proto__": [{"id": 1, "name": "x"}], "ok": []}'))
    const { dict } = useDict()
    await dict.refresh()
    expect(Object.getPrototypeOf(dict.data)).toBe(Object.prototype)
    expect(Object.keys(dict.data)).toEqual(['ok'])
  })
})

describe('dictionary module', () => {
  beforeEach(() => setActivePinia(createPinia()))
  afterEach(() => {
    vi.restoreAllMocks()
    setDictionarySource(undefined)
  })

  it('registers a token hook that starts a refresh of all types without waiting for it', async () => {
    const pending = deferred<any>()
    const data = vi.spyOn(service.dict.info, 'data').mockReturnValue(pending.promise)
    const config = typeof dictConfig === 'function' ? (dictConfig as any)({}) : dictConfig
    const callbacks: (() => unknown)[] = []
    const hasToken = vi.fn(async (cb?: () => unknown) => {
      if (cb) callbacks.push(cb)
    })
    await config.onLoad({ hasToken })
    expect(callbacks).toHaveLength(1)
    expect(callbacks[0]()).toBeUndefined()
    expect(data).toHaveBeenCalledWith({})
    pending.resolve({ language: [{ id: 1, name: '英语', value: 'enUS' }] })
    await vi.waitFor(() => expect(useDictStore().data.language).toHaveLength(1))
  })

  it('is the source of the search fields that name a dictionary', async () => {
    vi.spyOn(service.dict.info, 'data').mockResolvedValue({ language: [{ id: 1, name: '英语', value: 'enUS' }] })
    const config = typeof dictConfig === 'function' ? (dictConfig as any)({}) : dictConfig
    config.install()
    const items = dictionaryItems('language')
    expect(isRef(items)).toBe(true)
    await useDictStore().refresh()
    expect((items as any).value.map((i: any) => i.label)).toEqual(['英语'])
  })
})
