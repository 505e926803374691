// The user page's table, form and the record its form sends.
import { t } from '/#/i18n'
import type { FormItem, OpButton, TableColumn } from '/#/crud'

export const STATUS_OPTIONS = () => [
  { label: t('启用'), value: 1 },
  { label: t('禁用'), value: 0 },
]

/** `move`: the row's "转移" button. */
export function userColumns(move: OpButton): TableColumn[] {
  return [
    { type: 'selection', width: 60 },
    { label: t('头像'), prop: 'headImg', width: 64, fixed: 'left', component: { name: 'cl-avatar', props: { size: 32 } } },
    { label: t('用户名'), prop: 'username', minWidth: 130, fixed: 'left' },
    { label: t('姓名'), prop: 'name', minWidth: 120 },
    { label: t('昵称'), prop: 'nickName', minWidth: 120 },
    { label: t('部门名称'), prop: 'departmentName', minWidth: 120 },
    { label: t('角色'), prop: 'roleName', minWidth: 160, headerAlign: 'center' },
    { label: t('状态'), prop: 'status', minWidth: 100, component: { name: 'cl-switch' } },
    { label: t('手机号码'), prop: 'phone', minWidth: 130 },
    { label: t('备注'), prop: 'remark', minWidth: 200, showOverflowTooltip: true },
    { label: t('创建时间'), prop: 'createTime', minWidth: 180, sortable: 'desc' },
    { type: 'op', width: 200, buttons: [move, 'edit', 'delete'] },
  ] as TableColumn[]
}

/** The role names of a row, one tag each. */
export function roleNames(value: unknown): string[] {
  return typeof value === 'string' ? value.split(',').filter((n) => n !== '') : []
}

/** Refuses a missing password when adding and a password outside 6 to 16 characters always. */
export function passwordError(value: unknown, adding: boolean): string | undefined {
  const text = value === undefined || value === null ? '' : String(value)
  if (text === '') return adding ? t('密码长度在 6 到 16 个字符') : undefined
  return text.length < 6 || text.length > 16 ? t('密码长度在 6 到 16 个字符') : undefined
}

export function userItems(isAdding: () => boolean): FormItem[] {
  const half = 12
  const input = (props: Record<string, any> = {}) => ({ name: 'el-input', props })
  return [
    { label: t('头像'), prop: 'headImg', component: { name: 'cl-upload', props: { text: t('选择头像') } } },
    { label: t('姓名'), prop: 'name', span: half, required: true, component: input() },
    { label: t('昵称'), prop: 'nickName', span: half, required: true, component: input() },
    { label: t('用户名'), prop: 'username', span: half, required: true, component: input() },
    {
      label: t('密码'),
      prop: 'password',
      span: half,
      component: input({ type: 'password', showPassword: true, autocomplete: 'new-password' }),
      // Required when adding (its rule refuses an empty one then): the mark says so.
      props: {
        get required() {
          return isAdding()
        },
      },
      rules: [
        {
          required: false,
          validator: (_rule: unknown, value: unknown, callback: (e?: Error) => void) => {
            const error = passwordError(value, isAdding())
            callback(error ? new Error(error) : undefined)
          },
        },
      ],
    },
    {
      label: t('角色'),
      prop: 'roleIdList',
      value: [],
      required: true,
      component: { name: 'el-select', options: [], props: { multiple: true, multipleLimit: 3, style: { width: '100%' } } },
    },
    { label: t('手机号码'), prop: 'phone', span: half, component: input() },
    { label: t('邮箱'), prop: 'email', span: half, component: input() },
    { label: t('备注'), prop: 'remark', component: input({ type: 'textarea', rows: 4 }) },
    { label: t('状态'), prop: 'status', value: 1, component: { name: 'el-radio-group', options: STATUS_OPTIONS() } },
  ] as FormItem[]
}

/**
 * The record the form sends: the selected department unless the form carries one (an edited user
 * keeps the server's, a member added from a department gets that one). A stored password is never
 * shown, so an empty password means "unchanged" and is left out.
 */
export function userPayload(data: Record<string, any>, selectedDeptId: number | undefined): Record<string, any> {
  const out: Record<string, any> = { ...data }
  if (out.departmentId === undefined || out.departmentId === null) out.departmentId = selectedDeptId
  if (out.password === undefined || out.password === null || out.password === '') delete out.password
  return out
}
