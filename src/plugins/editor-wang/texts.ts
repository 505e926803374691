import { defineGroup } from '/@/utils/texts'

// Rich-text editor.
export default defineGroup('editor-wang', [['请输入', 'Please enter', '請輸入']])
