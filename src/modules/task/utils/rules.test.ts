import { describe, expect, it } from 'vitest'
import { cardMenu, cardSeconds, commandPayload, formValues, ruleText, taskPayload, taskRights, type TaskRecord } from './rules'

const cronTask: TaskRecord = { id: 1, name: 'a', taskType: 0, cron: '0 * * * * *', every: null, status: 1, type: 1 }
const intervalTask: TaskRecord = { id: 2, name: 'b', taskType: 1, cron: '0 0 * * * *', every: 1500, status: 0, type: 0 }

describe('task interval and schedule', () => {
  it.each([
    [90000, 90],
    [1500, 1],
    [999, 0],
    [null, 0],
    ['x', 0],
  ])('every %j ms shows %j s on a card', (every, seconds) => {
    expect(cardSeconds(every)).toBe(seconds)
  })

  it('a card shows the interval of an interval task and the cron expression of any other', () => {
    expect(ruleText({ ...intervalTask, every: 90000 })).toBe('间隔90秒执行')
    expect(ruleText(cronTask)).toBe('0 * * * * *')
    expect(ruleText({ id: 3, taskType: 0 })).toBe('')
  })

  it('the form starts from the record with the interval in seconds', () => {
    expect(formValues(intervalTask)).toEqual({ ...intervalTask, every: 1.5 })
    // No interval stays no interval (not 0).
    expect(formValues(cronTask).every).toBeNull()
    expect(formValues(undefined)).toEqual({})
  })

  it.each([
    // Interval in whole milliseconds, also where seconds × 1000 is not exact in floating point.
    ['1.1 s', { taskType: 1, every: 1.1 }, { every: 1100, cron: null }],
    ['90 s', { taskType: 1, every: 90 }, { every: 90000 }],
    ['0.001 s', { taskType: 1, every: 0.001 }, { every: 1 }],
    ['1.5 s', { taskType: 1, every: 1.5 }, { every: 1500 }],
    // A task switched to the interval drops its cron expression; a cron task keeps it.
    ['switched to interval', { taskType: 1, every: 5, cron: '0 * * * * *' }, { cron: null, every: 5000 }],
    ['cron task', { taskType: 0, cron: '0 * * * * *', every: null }, { cron: '0 * * * * *', every: null }],
    // Hidden fields are sent as they stand.
    ['cron task keeps its old interval', { taskType: 0, cron: '* * * * * *', every: 2 }, { every: 2000, cron: '* * * * * *' }],
    ['interval task keeps its start date', { taskType: 1, every: 1, startDate: '2026-01-01 00:00:00' }, { startDate: '2026-01-01 00:00:00' }],
    // No limit is null.
    ['limit absent', { taskType: 0 }, { limit: null }],
    ['limit 0', { taskType: 0, limit: 0 }, { limit: null }],
    ['limit empty', { taskType: 0, limit: '' }, { limit: null }],
    ['limit 3', { taskType: 0, limit: 3 }, { limit: 3 }],
  ])('saving: %s', (_name, form, expected) => {
    const sent = taskPayload(form)
    expect(sent).toMatchObject(expected)
    expect(Number.isInteger(sent.every) || sent.every === null || sent.every === undefined).toBe(true)
  })

  it('a record opened and saved unchanged sends its interval unchanged', () => {
    for (const every of [1, 1100, 1500, 90000, 123456789]) {
      expect(taskPayload(formValues({ ...intervalTask, every })).every).toBe(every)
    }
  })
})

describe('task commands and rights', () => {
  it('start sends the type along with the id; stop and once only the id; delete a list of ids', () => {
    expect(commandPayload('start', cronTask)).toEqual({ id: 1, type: 1 })
    expect(commandPayload('stop', cronTask)).toEqual({ id: 1 })
    expect(commandPayload('once', cronTask)).toEqual({ id: 1 })
    expect(commandPayload('delete', cronTask)).toEqual({ ids: [1] })
  })

  const rights = (...granted: string[]) => taskRights((p) => granted.some((g) => p === `task:info:${g}`))
  const labels = (task: TaskRecord, ...granted: string[]) => cardMenu(task, rights(...granted)).map((e) => e.label)

  it.each([
    ['a running task, every right', cronTask, ['stop', 'start', 'once', 'update', 'info', 'delete', 'log'], ['暂停', '立即执行', '编辑', '删除', '查看日志']],
    ['a stopped task, every right', intervalTask, ['stop', 'start', 'once', 'update', 'info', 'delete', 'log'], ['开始', '立即执行', '编辑', '删除', '查看日志']],
    ['update without info', cronTask, ['update', 'log'], ['查看日志']],
    ['info without update', cronTask, ['info'], []],
    ['start right on a running task', cronTask, ['start'], []],
    ['stop right on a stopped task', intervalTask, ['stop', 'once'], ['立即执行']],
  ])('context menu of %s', (_name, task, granted, expected) => {
    expect(labels(task, ...granted)).toEqual(expected)
  })
})
