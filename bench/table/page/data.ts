// The benchmark's table: 1,000 rows of 10 columns, three of them shown as dictionary tags.
export const ROW_COUNT = 1000

export const STATUS = [
  { label: '启用', value: 1, type: 'success' },
  { label: '停用', value: 0, type: 'danger' },
]
export const KIND = ['网站', '应用', '小程序', '桌面', '接口'].map((label, value) => ({ label, value }))
export const LEVEL = [
  { label: '低', value: 'low', type: 'info' },
  { label: '中', value: 'mid', type: 'warning' },
  { label: '高', value: 'high', type: 'danger' },
]

export interface BenchColumn {
  label: string
  prop: string
  dict?: { label: string; value: unknown; type?: string }[]
}

export const COLUMNS: BenchColumn[] = [
  { label: 'ID', prop: 'id' },
  { label: '名称', prop: 'name' },
  { label: '状态', prop: 'status', dict: STATUS },
  { label: '类型', prop: 'kind', dict: KIND },
  { label: '级别', prop: 'level', dict: LEVEL },
  { label: '价格', prop: 'price' },
  { label: '库存', prop: 'stock' },
  { label: '邮箱', prop: 'email' },
  { label: '备注', prop: 'remark' },
  { label: '创建时间', prop: 'createTime' },
]

export function makeRows(count = ROW_COUNT) {
  return Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    name: `记录 ${i + 1}`,
    status: i % 2,
    kind: i % KIND.length,
    level: LEVEL[i % LEVEL.length].value,
    price: ((i * 37) % 10000) / 100,
    stock: (i * 13) % 500,
    email: `user${i + 1}@example.test`,
    remark: i % 4 === 0 ? '' : `备注 ${i}`,
    createTime: `2026-01-${String((i % 28) + 1).padStart(2, '0')} 10:00:00`,
  }))
}
