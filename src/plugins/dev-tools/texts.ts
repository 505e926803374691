import { defineGroup } from '/@/utils/texts'

// Developer panel.
export default defineGroup('dev-tools', [
  ['代理请求', 'Proxy requests', '代理請求'],
  ['字典', 'Dictionary', '字典'],
  ['账号', 'Accounts', '賬號'],
  ['Eps 错误，请在后端代码中设置：', 'Eps error, set this in the back-end code:', 'Eps 錯誤，請在後端代碼中設置：'],
  ['没有可用的字典', 'No dictionary available', '沒有可用的字典'],
  ['请添加新的字典条目', 'Please add a new dictionary entry', '請添加新的字典條目'],
  ['去添加', 'Add one', '去添加'],
  ['是否删除该账号？', 'Delete this account?', '是否刪除該賬號？'],
  ['提示', 'Notice', '提示'],
  ['确定', 'OK', '確定'],
  ['取消', 'Cancel', '取消'],
  ['复制', 'Copy', '複製'],
])
