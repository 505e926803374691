import { defineGroup } from '/@/utils/texts'

// Dictionaries.
export default defineGroup('dict', [
  ['请填写值', 'Please enter the value', '請填寫值'],
  ['使用文件', 'Use a file', '使用文件'],
  ['字典列表', 'Dictionary list', '字典列表'],
  ['值', 'Value', '值'],
  ['名称', 'Name', '名稱'],
  ['标识', 'Identifier', '標識'],
  ['备注', 'Remark', '備註'],
  ['类型', 'Type', '類型'],
  ['创建时间', 'Created at', '創建時間'],
  ['更新时间', 'Updated at', '更新時間'],
  ['排序', 'Sort', '排序'],
  ['上级节点', 'Parent node', '上級節點'],
  ['新增', 'Add', '新增'],
  ['编辑', 'Edit', '編輯'],
])
