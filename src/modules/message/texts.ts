import { defineGroup } from '/@/utils/texts'

// The notification list and messages.
export default defineGroup('message', [
  ['消息列表', 'Message list', '消息列表'],
  ['通知', 'Notifications', '通知'],
  ['内容', 'Content', '內容'],
  ['发送人', 'Sender', '發送人'],
  ['搜索标题、内容', 'Search title, content', '搜索標題、內容'],
  ['标题', 'Title', '標題'],
  ['类型', 'Type', '類型'],
  ['标题: ', 'Title: ', '標題: '],
  ['内容: ', 'Content: ', '內容: '],
  ['发送人: ', 'Sender: ', '發送人: '],
  ['时间: ', 'Time: ', '時間: '],
])
