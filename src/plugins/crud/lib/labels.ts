// The library's own label sets, one per interface language; the configuration picks one at start.

export interface CrudLabels {
  op: string
  add: string
  delete: string
  multiDelete: string
  update: string
  refresh: string
  info: string
  search: string
  reset: string
  clear: string
  save: string
  close: string
  confirm: string
  advSearch: string
  searchKey: string
  placeholder: string
  tips: string
  saveSuccess: string
  deleteSuccess: string
  deleteConfirm: string
  empty: string
  desc: string
  asc: string
  select: string
  deselect: string
  seeMore: string
  hideContent: string
  nonEmpty: string
  collapse: string
  expand: string
}

const zhCn: CrudLabels = {
  op: '操作',
  add: '新增',
  delete: '删除',
  multiDelete: '删除',
  update: '编辑',
  refresh: '刷新',
  info: '详情',
  search: '搜索',
  reset: '重置',
  clear: '清空',
  save: '保存',
  close: '取消',
  confirm: '确定',
  advSearch: '高级搜索',
  searchKey: '搜索关键字',
  placeholder: '请输入',
  tips: '提示',
  saveSuccess: '保存成功',
  deleteSuccess: '删除成功',
  deleteConfirm: '此操作将永久删除选中数据，是否继续？',
  empty: '暂无数据',
  desc: '降序',
  asc: '升序',
  select: '选择',
  deselect: '取消选择',
  seeMore: '查看更多',
  hideContent: '隐藏内容',
  nonEmpty: '{label}不能为空',
  collapse: '收起',
  expand: '展开更多',
}

const zhTw: CrudLabels = {
  ...zhCn,
  delete: '刪除',
  multiDelete: '刪除',
  update: '編輯',
  info: '詳情',
  search: '搜尋',
  confirm: '確定',
  advSearch: '高級搜索',
  searchKey: '搜索關鍵字',
  placeholder: '請輸入',
  deleteSuccess: '刪除成功',
  deleteConfirm: '此操作將永久刪除選中數據，是否繼續？',
  empty: '暫無數據',
  select: '選擇',
  deselect: '取消選擇',
  hideContent: '隱藏內容',
  nonEmpty: '{label}不能為空',
  expand: '展開',
}

const en: CrudLabels = {
  op: 'Operation',
  add: 'Add',
  delete: 'Delete',
  multiDelete: 'Delete',
  update: 'Edit',
  refresh: 'Refresh',
  info: 'Details',
  search: 'Search',
  reset: 'Reset',
  clear: 'Clear',
  save: 'Save',
  close: 'Cancel',
  confirm: 'Confirm',
  advSearch: 'Advanced Search',
  searchKey: 'Search Keyword',
  placeholder: 'Please enter',
  tips: 'Tips',
  saveSuccess: 'Save successful',
  deleteSuccess: 'Delete successful',
  deleteConfirm: 'This operation will permanently delete the selected data. Do you want to continue?',
  empty: 'No data available',
  desc: 'Descending',
  asc: 'Ascending',
  select: 'Select',
  deselect: 'Deselect',
  seeMore: 'See more',
  hideContent: 'Hide content',
  nonEmpty: '{label} cannot be empty',
  collapse: 'Collapse',
  expand: 'Expand',
}

export const LABELS: Record<string, CrudLabels> = { 'zh-cn': zhCn, 'zh-tw': zhTw, en }

/** The label set of a language; simplified Chinese for any other. */
export function labelsFor(locale?: string | null): CrudLabels {
  return LABELS[String(locale ?? '').toLowerCase()] ?? zhCn
}
