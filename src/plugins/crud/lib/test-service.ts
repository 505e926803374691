// The built-in sample service "test": nine records in memory, with the standard operations, for the
// demonstration pages and for trying the library without a server.
import { cloneDeep } from 'lodash-es'
import { isEmptyValue } from './util'

export interface TestRecord {
  id: number
  name: string
  account: string
  occupation: number
  status: number
  wages: number
  createTime: string
  remark: string
}

const NAMES = ['林晓', '周远', '陈一舟', '许诺', '王若溪', '赵南星', '孙启', '吴桐', '郑悦']

function seed(): TestRecord[] {
  return NAMES.map((name, i) => ({
    id: i + 1,
    name,
    account: `user${i + 1}`,
    occupation: i % 4,
    status: i % 3 === 0 ? 0 : 1,
    wages: 8000 + i * 750,
    createTime: `2024-0${(i % 9) + 1}-1${i} 09:30:00`,
    remark: '',
  }))
}

function fail(message: string): Promise<never> {
  return Promise.reject({ code: 1001, message })
}

/** A fresh sample service; each call of `createTestService` starts from the nine records. */
export function createTestService() {
  let records = seed()
  let nextId = records.length + 1

  function filtered(params: Record<string, any> = {}) {
    let list = records.filter((r) => {
      if (!isEmptyValue(params.keyWord) && !`${r.name}${r.account}`.includes(String(params.keyWord))) return false
      for (const key of ['status', 'occupation'] as const) {
        if (!isEmptyValue(params[key]) && r[key] !== Number(params[key])) return false
      }
      return true
    })
    // The column arrives as "prop" or, with the console's names, as "order" beside "sort".
    const column = params.sort ? params.order : params.prop
    const direction = params.sort ?? params.order
    if (column && column in (records[0] ?? {}) && (direction === 'asc' || direction === 'desc')) {
      const sign = direction === 'asc' ? 1 : -1
      list = [...list].sort((a: any, b: any) => (a[column] > b[column] ? sign : a[column] < b[column] ? -sign : 0))
    }
    return list
  }

  return {
    namespace: 'test',
    async page(params: Record<string, any> = {}) {
      const page = Number(params.page) || 1
      const size = Number(params.size) || 20
      const list = filtered(params)
      return {
        list: cloneDeep(list.slice((page - 1) * size, page * size)),
        pagination: { page, size, total: list.length },
      }
    },
    async list(params: Record<string, any> = {}) {
      return cloneDeep(filtered(params))
    },
    async info(params: Record<string, any> = {}) {
      const found = records.find((r) => r.id === Number(params.id))
      return found ? cloneDeep(found) : fail('数据不存在')
    },
    async add(data: Partial<TestRecord> = {}) {
      const record = { ...seed()[0], remark: '', ...cloneDeep(data), id: nextId++ } as TestRecord
      records.push(record)
      return { id: record.id }
    },
    async update(data: Partial<TestRecord> = {}) {
      const found = records.find((r) => r.id === Number(data.id))
      if (!found) return fail('数据不存在')
      Object.assign(found, cloneDeep(data), { id: found.id })
    },
    async delete(data: { ids?: unknown[] } = {}) {
      const ids = (Array.isArray(data.ids) ? data.ids : []).map(Number)
      records = records.filter((r) => !ids.includes(r.id))
    },
  }
}

export type TestService = ReturnType<typeof createTestService>
