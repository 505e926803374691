// The scheduled tasks' own rules: the interval in seconds on cards and in the form against the
// milliseconds the server stores, what a save sends, and which commands a user is offered.
import { t } from '/#/i18n'
import { useCrudConfig, type FormItem } from '/#/crud'
import EveryInput from '../components/every-input/index.vue'
import { EVERY_MAX, EVERY_MIN, everyValidator } from '../components/every-input/range'

export interface TaskRecord {
  id: number
  name?: string
  service?: string | null
  cron?: string | null
  every?: number | null
  limit?: number | null
  status?: number
  type?: number
  taskType?: number
  startDate?: string | null
  remark?: string | null
  [field: string]: unknown
}

const isBlank = (v: unknown) => v === undefined || v === null || v === ''

/** A task runs at a fixed interval (type 1); anything else runs on its cron expression. */
export const isInterval = (task: { taskType?: unknown }) => Number(task.taskType) === 1

export const isRunning = (task: { status?: unknown }) => Number(task.status) === 1

/** The interval on a card: whole seconds, the fraction cut off (1500 ms is 1). */
export function cardSeconds(every: unknown): number {
  const n = Number(every)
  return Number.isFinite(n) ? Math.trunc(n / 1000) : 0
}

/** The card's schedule line: the interval for an interval task, else the cron expression. */
export function ruleText(task: TaskRecord): string {
  return isInterval(task) ? t('间隔{every}秒执行', { every: cardSeconds(task.every) }) : String(task.cron ?? '')
}

/** The values a form starts from: the card's record with the interval in seconds (1500 ms is 1.5). */
export function formValues(task?: TaskRecord): Record<string, unknown> {
  if (!task) return {}
  const every = task.every
  return { ...task, every: isBlank(every) || !Number.isFinite(Number(every)) ? every : Number(every) / 1000 }
}

/**
 * What a save sends: every field of the form (those the type hides too), the interval as a whole
 * number of milliseconds, no limit (null) for 0 or none, and no cron expression for an interval
 * task, which the server would otherwise keep running on its old schedule.
 */
export function taskPayload(values: Record<string, any>): Record<string, any> {
  const out: Record<string, any> = { ...values }
  if (isBlank(out.limit) || Number(out.limit) === 0) out.limit = null
  if (!isBlank(out.every) && Number.isFinite(Number(out.every))) out.every = Math.round(Number(out.every) * 1000)
  if (isInterval(out)) out.cron = null
  return out
}

/** The task form's items; `stored` is the interval (seconds) the form opens with, which may stand
 * even when it lies outside the input's range. */
export function taskFormItems(stored?: unknown): FormItem[] {
  const cronOnly = (form: Record<string, any>) => isInterval(form)
  const everyLabel = t('间隔(秒)')
  return [
    { prop: 'name', label: t('名称'), required: true, component: { name: 'el-input', props: { placeholder: '请输入名称' } } },
    {
      prop: 'taskType',
      label: t('类型'),
      value: 0,
      required: true,
      component: { name: 'el-radio-group', options: [{ label: 'cron', value: 0 }, { label: t('时间间隔'), value: 1 }] },
    },
    { prop: 'cron', label: 'cron', required: true, hidden: cronOnly, component: { name: 'el-input', props: { placeholder: '* * * * * *' } } },
    {
      prop: 'every',
      label: everyLabel,
      rules: [
        { required: true, message: useCrudConfig().dict.label.nonEmpty.replace('{label}', everyLabel) },
        { validator: everyValidator(stored, EVERY_MIN, EVERY_MAX, t('间隔不在 1 到 100000000 秒之间')) },
      ],
      hidden: (form) => !isInterval(form),
      component: { name: 'task-every-input', vm: EveryInput },
    },
    { prop: 'service', label: 'service', component: { name: 'el-input', props: { placeholder: 'taskDemoService.test([1, 2])' } } },
    {
      prop: 'startDate',
      label: t('开始时间'),
      hidden: cronOnly,
      component: { name: 'el-date-picker', props: { type: 'datetime', valueFormat: 'YYYY-MM-DD HH:mm:ss' } },
    },
    { prop: 'remark', label: t('备注'), component: { name: 'el-input', props: { type: 'textarea', rows: 3 } } },
  ]
}

export type TaskCommand = 'start' | 'stop' | 'once' | 'delete'

/** The confirmation of a command, or nothing for one that runs at once. */
export function confirmText(command: TaskCommand, task: TaskRecord): string | undefined {
  const name = task.name ?? ''
  if (command === 'start') return t('此操作将启用任务（{name}），是否继续？', { name })
  if (command === 'stop') return t('此操作将停用任务（{name}），是否继续？', { name })
  if (command === 'delete') return t('此操作将删除任务（{name}），是否继续？', { name })
  return undefined
}

/** The request of a command: start carries the task's type, the others only its id. */
export function commandPayload(command: TaskCommand, task: TaskRecord): Record<string, unknown> {
  if (command === 'start') return { id: task.id, type: task.type }
  if (command === 'delete') return { ids: [task.id] }
  return { id: task.id }
}

export const TASK_PERMISSIONS = ['add', 'update', 'info', 'start', 'stop', 'once', 'delete', 'log'] as const
export type TaskRights = Record<(typeof TASK_PERMISSIONS)[number], boolean>

/** What the user may do with tasks, by the permission strings "task:info:<operation>". */
export function taskRights(check: (perm: string) => boolean): TaskRights {
  return Object.fromEntries(TASK_PERMISSIONS.map((op) => [op, check(`task:info:${op}`)])) as TaskRights
}

export type CardAction = TaskCommand | 'edit' | 'log'

/** A card's context menu: the entries the user may use, in order. */
export function cardMenu(task: TaskRecord, can: TaskRights): { label: string; action: CardAction }[] {
  const entries: { label: string; action: CardAction; shown: boolean }[] = [
    isRunning(task)
      ? { label: t('暂停'), action: 'stop', shown: can.stop }
      : { label: t('开始'), action: 'start', shown: can.start },
    { label: t('立即执行'), action: 'once', shown: can.once },
    { label: t('编辑'), action: 'edit', shown: can.update && can.info },
    { label: t('删除'), action: 'delete', shown: can.delete },
    { label: t('查看日志'), action: 'log', shown: can.log },
  ]
  return entries.filter((e) => e.shown).map(({ label, action }) => ({ label, action }))
}
