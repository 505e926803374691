import { defineGroup } from '/@/utils/texts'

// User picker and the end users.
export default defineGroup('user', [
  ['选择用户', 'Choose users', '選擇用戶'],
  ['用户名', 'User name', '用戶名'],
  ['姓名', 'Full name', '姓名'],
  ['昵称', 'Nickname', '暱稱'],
  ['头像', 'Avatar', '頭像'],
  ['手机号码', 'Mobile number', '手機號碼'],
  ['邮箱', 'Email', '郵箱'],
  ['状态', 'Status', '狀態'],
  ['部门名称', 'Department name', '部門名稱'],
  ['角色', 'Roles', '角色'],
  ['备注', 'Remark', '備註'],
  ['创建时间', 'Created at', '創建時間'],
  ['启用', 'Enable', '啟用'],
  ['禁用', 'Disable', '禁用'],
  ['搜索用户名、姓名', 'Search user name, full name', '搜索用戶名、姓名'],
  ['用户列表', 'User list', '用戶列表'],
  ['选择部门', 'Choose department', '選擇部門'],
  ['请选择部门', 'Please choose a department', '請選擇部門'],

  // End users
  ['手机号', 'Mobile', '手機號'],
  ['性别', 'Gender', '性別'],
  ['登录方式', 'Sign-in method', '登錄方式'],
  ['未知', 'Unknown', '未知'],
  ['男', 'Male', '男'],
  ['女', 'Female', '女'],
  ['正常', 'Normal', '正常'],
  ['已注销', 'Deactivated', '已註銷'],
  ['小程序', 'Mini program', '小程序'],
  ['公众号', 'Official account', '公眾號'],
  ['H5', 'H5', 'H5'],
])
