import { defineGroup } from '/@/utils/texts'

// Spreadsheet import and export.
export default defineGroup('excel', [
  ['下载模版', 'Download template', '下載模版'],
  ['重新上传', 'Upload again', '重新上傳'],
  ['批量删除', 'Delete selected', '批量刪除'],
  ['序号', 'No.', '序號'],
  ['请按照模版填写信息', 'Please fill in the information following the template', '請按照模版填寫信息'],
  ['提交', 'Submit', '提交'],
  ['请选择文件', 'Please choose a file', '請選擇文件'],
  ['列数不能超过 {n}', 'No more than {n} columns', '列數不能超過 {n}'],
  ['行数不能超过 {n}', 'No more than {n} rows', '行數不能超過 {n}'],
  ['表格内容过多', 'The sheet holds too much text', '表格內容過多'],
  ['[cl-import-btn] onSubmit is required', '[cl-import-btn] onSubmit is required', '[cl-import-btn] onSubmit is required'],
  ['导出数据异常', 'The export data is invalid', '導出數據異常'],
  ['选择列', 'Choose columns', '選擇列'],
  ['请先选择要导出的列', 'Please choose the columns to export first', '請先選擇要導出的列'],
  ['导入', 'Import', '導入'],
  ['导出', 'Export', '導出'],
  ['取消', 'Cancel', '取消'],
  ['选择文件', 'Choose files', '選擇文件'],
  ['标题', 'Title', '標題'],
  ['价格', 'Price', '價格'],
  ['库存', 'Stock', '庫存'],
  ['状态', 'Status', '狀態'],
  ['启用', 'Enable', '啟用'],
  ['禁用', 'Disable', '禁用'],
])
