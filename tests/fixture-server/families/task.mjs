// The scheduled-task family: seeded tasks (cron and interval, running and stopped), their run logs,
// and the commands start, stop and run once. Saving checks what a scheduler needs: a name, a cron
// expression for a cron task, and an interval in whole milliseconds for an interval task.
import { catalogue } from '../catalogue.mjs'
import { crudOperation } from '../crud.mjs'
import { fail, ok } from '../reply.mjs'

const NS = 'admin/task/info'
const TIME = '2026-01-01 00:00:00'

export const SEED_TASKS = [
  { id: 1, name: '清理日志', service: 'taskDemoService.clean()', taskType: 0, cron: '0 0 1 * * *', every: null, status: 1, type: 0, remark: '每天一点' },
  { id: 2, name: '同步数据', service: 'taskDemoService.sync([1, 2])', taskType: 1, cron: null, every: 90000, status: 0, type: 1, remark: null },
  { id: 3, name: '统计报表', service: 'taskDemoService.report()', taskType: 1, cron: null, every: 1500, status: 1, type: 1, remark: null },
]

/** `count` log entries of a task, newest first: every third run failed. */
export function seedLogs(taskId, count) {
  return Array.from({ length: count }, (_, k) => {
    const n = count - k
    const failed = n % 3 === 0
    const minute = String(n % 60).padStart(2, '0')
    return {
      id: taskId * 1000 + n,
      taskId,
      detail: failed ? `第${n}次执行失败：超时` : `第${n}次执行完成`,
      status: failed ? 0 : 1,
      createTime: `2026-01-02 0${Math.floor(n / 60)}:${minute}:00`,
    }
  })
}

const blank = (v) => v === undefined || v === null || v === ''
const findTask = (records, id) => (records[NS] ?? []).find((r) => !blank(id) && String(r.id) === String(id))

/** The message of a task the server would refuse to schedule, or nothing. */
function invalid(body) {
  if (blank(body.name)) return '名称不能为空'
  if (Number(body.taskType) === 1) {
    if (!Number.isInteger(body.every) || body.every <= 0) return 'every 必须是正整数（毫秒）'
  } else if (blank(body.cron)) {
    return 'cron 不能为空'
  }
  return undefined
}

function save(op) {
  return ({ body, records }) => {
    const message = invalid(body)
    if (message) return fail(message)
    return crudOperation(op, { service: catalogue.byNamespace.get(NS), records: (records[NS] ??= []), body, query: {} })
  }
}

function command(change) {
  return ({ body, records, state }) => {
    const task = findTask(records, body.id)
    if (!task) return fail('任务不存在')
    change(task, state, body)
    return ok(null)
  }
}

export default {
  // Run logs by task id.
  state: () => ({ logs: { 1: seedLogs(1, 25), 2: seedLogs(2, 3) } }),

  /** `taskLogs`: {<task id>: number of seeded entries, or a list of entries}. */
  switch(state, body) {
    for (const [id, v] of Object.entries(body.taskLogs ?? {})) state.logs[id] = Array.isArray(v) ? v : seedLogs(Number(id), Number(v) || 0)
  },

  seed(records) {
    records[NS] = SEED_TASKS.map((t) => ({
      limit: null,
      startDate: null,
      endDate: null,
      data: null,
      jobId: String(t.id),
      repeatConf: null,
      nextRunTime: null,
      createTime: TIME,
      updateTime: TIME,
      ...t,
    }))
  },

  operations: {
    [`${NS}/add`]: save('add'),
    [`${NS}/update`]: save('update'),
    [`${NS}/start`]: command((task) => (task.status = 1)),
    [`${NS}/stop`]: command((task) => (task.status = 0)),
    [`${NS}/once`]: command((task, state) => {
      const list = (state.logs[task.id] ??= [])
      const n = list.length + 1
      list.unshift({ id: task.id * 1000 + n, taskId: task.id, detail: `第${n}次执行完成`, status: 1, createTime: new Date().toISOString().slice(0, 19).replace('T', ' ') })
    }),
    // GET: {id, page, size, status?} in the query.
    [`${NS}/log`]: ({ query, state }) => {
      const page = Math.max(1, Number(query.page) || 1)
      const size = Math.max(1, Math.min(1000, Number(query.size) || 20))
      let rows = state.logs[query.id] ?? []
      if (!blank(query.status)) rows = rows.filter((r) => String(r.status) === String(query.status))
      return ok({ list: rows.slice((page - 1) * size, page * size), pagination: { page, size, total: rows.length } })
    },
  },
}
