// The end users' dictionaries: sign-in method, gender and state, with their tag looks.
import { t } from '/#/i18n'

export const LOGIN_TYPES = [
  { label: '小程序', value: 0, type: 'danger' },
  { label: '公众号', value: 1, type: 'success' },
  { label: 'H5', value: 2 },
]

export const GENDERS = [
  { label: '未知', value: 0, type: 'info' },
  { label: '男', value: 1, type: 'success' },
  { label: '女', value: 2, type: 'danger' },
]

export const STATES = [
  { label: '禁用', value: 0, type: 'danger' },
  { label: '正常', value: 1, type: 'success' },
  { label: '已注销', value: 2, type: 'warning' },
]

/** A dictionary with its labels in the interface language. */
export const translated = <T extends { label: string }>(list: readonly T[]): T[] => list.map((e) => ({ ...e, label: t(e.label) }))
