// The parameter page's data types and its form's three data fields: plain text, rich text and
// files, each kept in a field of its own while the form is open; `data` holds the chosen one.
import { markRaw } from 'vue'
import { Upload } from '@element-plus/icons-vue'
import { t } from '/#/i18n'
import type { DictOption, FormItem, TableColumn } from '/#/crud'

export const DATA_TYPES = { text: 0, rich: 1, files: 2 } as const
export type DataType = (typeof DATA_TYPES)[keyof typeof DATA_TYPES]

export function dataTypeOptions(): DictOption[] {
  return [
    { label: t('字符串'), value: DATA_TYPES.text, type: 'info' },
    { label: t('富文本'), value: DATA_TYPES.rich, type: 'success' },
    { label: t('文件'), value: DATA_TYPES.files },
  ]
}

const FIELDS = ['data_0', 'data_1', 'data_2'] as const
const fieldOf = (type: unknown) => FIELDS[Number(type)] ?? FIELDS[0]

/**
 * The files of a type-2 parameter are stored as a JSON list of addresses ('["https://a/x.pdf"]'),
 * so an address may hold any character. A value that is no such list (an older one) is read as
 * addresses joined by ",".
 */
export function decodeFiles(data: unknown): string[] {
  if (Array.isArray(data)) return data.filter((e): e is string => typeof e === 'string' && e !== '')
  if (typeof data !== 'string' || data.trim() === '') return []
  try {
    const parsed = JSON.parse(data)
    if (Array.isArray(parsed)) return decodeFiles(parsed)
  } catch {
    // not JSON: the older comma-joined form
  }
  return data.split(',').map((s) => s.trim()).filter((s) => s !== '')
}

export function encodeFiles(value: unknown): string {
  return JSON.stringify(decodeFiles(Array.isArray(value) ? value : typeof value === 'string' && value ? [value] : []))
}

/** The opened record's data goes into the field of its own type; the other two start empty. */
export function bindData(form: Record<string, any>): void {
  const type = Number(form.dataType ?? 0)
  form.data_0 = type === DATA_TYPES.text ? (form.data ?? '') : ''
  form.data_1 = type === DATA_TYPES.rich ? (form.data ?? '') : ''
  form.data_2 = type === DATA_TYPES.files ? decodeFiles(form.data) : []
}

/** The record to send: `data` from the chosen type's field, without the three fields. */
export function submitData(form: Record<string, any>): Record<string, any> {
  const { data_0: _0, data_1: _1, data_2: _2, ...out } = form
  const type = Number(form.dataType ?? 0)
  const value = form[fieldOf(type)]
  out.data = type === DATA_TYPES.files ? encodeFiles(value) : value === undefined || value === null ? '' : String(value)
  return out
}

export function paramColumns(): TableColumn[] {
  return [
    { type: 'selection', width: 60 },
    { label: t('名称'), prop: 'name', minWidth: 150 },
    { label: 'keyName', prop: 'keyName', minWidth: 150 },
    { label: t('数据类型'), prop: 'dataType', minWidth: 150, dict: dataTypeOptions() },
    { label: t('备注'), prop: 'remark', minWidth: 200, showOverflowTooltip: true },
    { type: 'op', buttons: ['edit', 'delete'] },
  ]
}

export function paramItems(): FormItem[] {
  const hiddenUnless = (type: DataType) => (form: Record<string, any>) => Number(form.dataType) !== type
  return [
    { label: t('名称'), prop: 'name', span: 12, required: true, component: { name: 'el-input' } },
    { label: 'keyName', prop: 'keyName', span: 12, required: true, component: { name: 'el-input', props: { placeholder: t('请输入Key') } } },
    { label: t('类型'), prop: 'dataType', value: DATA_TYPES.text, required: true, component: { name: 'el-radio-group', options: dataTypeOptions() } },
    { label: t('数据'), prop: 'data_0', required: true, hidden: hiddenUnless(DATA_TYPES.text), component: { name: 'el-input', props: { type: 'textarea', rows: 12 } } },
    { label: t('数据'), prop: 'data_1', required: true, hidden: hiddenUnless(DATA_TYPES.rich), component: { name: 'cl-editor', props: { name: 'cl-editor-wang', height: 400 } } },
    {
      label: t('数据'),
      prop: 'data_2',
      value: [],
      required: true,
      hidden: hiddenUnless(DATA_TYPES.files),
      component: { name: 'cl-upload', props: { type: 'file', multiple: true, icon: markRaw(Upload) } },
    },
    { label: t('备注'), prop: 'remark', component: { name: 'el-input', props: { type: 'textarea', rows: 3, placeholder: t('请输入备注') } } },
  ] as FormItem[]
}
