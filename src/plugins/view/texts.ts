import { defineGroup } from '/@/utils/texts'

// Group view and view head.
export default defineGroup('view', [
  ['未选择', 'None selected', '未選擇'],
  ['组', 'Group', '組'],
  ['列表', 'List', '列表'],
  ['此操作将会删除选择的数据，是否继续？', 'This will delete the selected data. Continue?', '此操作將會刪除選擇的數據，是否繼續？'],
  ['保存成功', 'Save successfully', '保存成功'],
  ['刷新', 'Refresh', '刷新'],
  ['添加', 'Add', '添加'],
  ['搜索关键字', 'Search keyword', '搜索關鍵字'],
  ['编辑', 'Edit', '編輯'],
  ['删除', 'Delete', '刪除'],
  ['提示', 'Notice', '提示'],
  ['删除成功', 'Deleted successfully', '刪除成功'],
  ['新增', 'Add', '新增'],
  ['左右侧布局', 'Left and right layout', '左右側佈局'],
  ['顶部详情', 'Top details', '頂部詳情'],
])
