import { defineGroup } from '/@/utils/texts'

// Recycle bin.
export default defineGroup('recycle', [
  ['批量恢复', 'Restore selected', '批量恢復'],
  ['操作人', 'Operator', '操作人'],
  ['被删除的数据', 'Deleted data', '被刪除的數據'],
  ['请求的接口', 'Requested endpoint', '請求的接口'],
  ['请求参数', 'Request parameters', '請求參數'],
  ['删除条数', 'Records deleted', '刪除條數'],
  ['恢复', 'Restore', '恢復'],
  ['此操作将恢复被删除的数据，是否继续？', 'This will restore the deleted data. Continue?', '此操作將恢復被刪除的數據，是否繼續？'],
  ['数据恢复成功', 'Data restored', '數據恢復成功'],
  ['创建时间', 'Created at', '創建時間'],
  ['提示', 'Notice', '提示'],
  ['删除', 'Delete', '刪除'],
])
