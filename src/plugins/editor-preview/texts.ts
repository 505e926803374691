import { defineGroup } from '/@/utils/texts'

// Content preview dialog.
export default defineGroup('editor-preview', [
  ['查看内容', 'View content', '查看內容'],
  ['代码预览', 'Code preview', '代碼預覽'],
  ['文本预览', 'Text preview', '文本預覽'],
  ['点击查看', 'Click to view', '點擊查看'],
  ['复制成功', 'Copied', '複製成功'],
  ['关闭', 'Close', '關閉'],
  ['复制', 'Copy', '複製'],
])
