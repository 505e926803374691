import { defineGroup } from '/@/utils/texts'

// Upload components.
export default defineGroup('upload', [
  ['文件上传失败', 'File upload failed', '文件上傳失敗'],
  ['单选', 'Single', '單選'],
  ['多选', 'Multiple', '多選'],
  ['自定义', 'Custom', '自定義'],
  ['选择图片', 'Choose images', '選擇圖片'],
  ['文件上传', 'File upload', '文件上傳'],
  ['拖拽排序', 'Drag to reorder', '拖拽排序'],
  ['拖拽上传', 'Drag to upload', '拖拽上傳'],
  ['上传', 'Upload', '上傳'],
  ['文件不能大于100k', 'The file cannot be larger than 100k', '文件不能大於100k'],
  [
    '点击上传或将文件拖动到此处，文件大小限制{n}M',
    'Click to upload or drop files here; size limit {n}M',
    '點擊上傳或將文件拖動到此處，文件大小限制{n}M',
  ],
  ['最多只能上传{n}个文件', 'At most {n} files can be uploaded', '最多只能上傳{n}個文件'],
  ['上传文件大小不能超过 {n}MB!', 'The uploaded file size cannot exceed {n}MB!', '上傳文件大小不能超過 {n}MB!'],
  ['文档预览', 'Document preview', '文檔預覽'],
  ['加载失败', 'Failed to load', '加載失敗'],
  ['复制链接', 'Copy link', '複製鏈接'],
  ['删除', 'Delete', '刪除'],
  ['预览', 'Preview', '預覽'],
  ['取消', 'Cancel', '取消'],
  ['点击上传', 'Click to upload', '點擊上傳'],
  ['选择头像', 'Choose avatar', '選擇頭像'],
])
