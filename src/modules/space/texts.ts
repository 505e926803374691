import { defineGroup } from '/@/utils/texts'

// File space.
export default defineGroup('space', [
  ['取消', 'Cancel', '取消'],
  ['选择 {count}/{limit} 个', 'Select {count}/{limit}', '選擇 {count}/{limit} 個'],
  ['选择文件', 'Choose files', '選擇文件'],
  ['文件空间', 'File space', '文件空間'],
  ['点击上传', 'Click to upload', '點擊上傳'],
  ['删除选中文件', 'Delete the selected files', '刪除選中文件'],
  ['将文件拖到此处，或点击按钮上传', 'Drop files here, or click the button to upload', '將文件拖到此處，或點擊按鈕上傳'],
  ['共 {total} 条', '{total} in total', '共 {total} 條'],
  ['分类', 'Category', '分類'],
  ['文件列表', 'File list', '文件列表'],
  ['最多只能选择{limit}个文件', 'At most {limit} files can be chosen', '最多只能選擇{limit}個文件'],
  ['此操作将删除文件, 是否继续?', 'This will delete the files. Continue?', '此操作將刪除文件, 是否繼續?'],
  ['分类ID', 'Category ID', '分類ID'],
  ['删除', 'Delete', '刪除'],
  ['删除成功', 'Deleted successfully', '刪除成功'],
  ['提示', 'Notice', '提示'],
  ['复制', 'Copy', '複製'],
  ['刷新', 'Refresh', '刷新'],

  // File kinds
  ['图片', 'Image', '圖片'],
  ['视频', 'Video', '視頻'],
  ['音频', 'Audio', '音頻'],
  ['表格', 'Spreadsheet', '表格'],
  ['演示', 'Presentation', '演示'],
  ['压缩文件夹', 'Archive', '壓縮文件夾'],
])
