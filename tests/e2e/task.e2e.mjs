// The scheduled-task page as an operator uses it: reached through a server menu, its cards, the
// task form, the commands with their confirmations, the context menu and the run log.
import assert from 'node:assert/strict'
import { crudRows, formDialog, messageShown, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'

const NS = 'admin/task/info'
const ALL = ['page', 'add', 'update', 'info', 'start', 'stop', 'once', 'delete', 'log'].map((p) => `task:info:${p}`)

const menus = () => [
  { id: 1, parentId: null, name: '首页', router: '/home', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/base/views/info.vue' },
  { id: 2, parentId: null, name: '系统管理', router: '/sys', type: 0, orderNum: 2, isShow: true },
  { id: 3, parentId: 2, name: '计划任务', router: '/task/list', type: 1, orderNum: 1, isShow: true, keepAlive: 1, viewPath: 'modules/task/views/list.vue' },
  { id: 4, parentId: 2, name: '个人中心', router: '/sys/me', type: 1, orderNum: 2, isShow: true, viewPath: 'modules/base/views/info.vue' },
]

async function openMenu(page, directory, entry) {
  if (!(await page.isVisible(`.b-menu >> text=${entry}`))) await page.click(`.b-menu >> text=${directory}`)
  await page.click(`.b-menu >> text=${entry}`)
}

/** The console signed in with `perms`, on the task page opened through the side menu. */
async function openTasks(ctx, { perms = ALL } = {}) {
  await ctx.fixture.switches({ menus: menus(), perms })
  const opened = await openSignedIn(ctx, '/')
  await openMenu(opened.page, '系统管理', '计划任务')
  await opened.page.waitForSelector('.task-card')
  return opened
}

const card = (page, name) => page.locator('.task-card:not(.is-add)', { has: page.locator(`.task-card__name:text-is("${name}")`) })

/** Each card as [name, schedule, state]. */
const cards = (page) =>
  page.$$eval('.task-card:not(.is-add)', (list) =>
    list.map((c) => [
      c.querySelector('.task-card__name').textContent.trim(),
      c.querySelector('.task-card__rule').textContent.trim(),
      c.querySelector('.task-card__status .el-tag').textContent.trim(),
    ]),
  )

/** Waits until the card `name` reads `rule` and `state` (a missing card waits for removal). */
function cardReads(page, name, expected) {
  return waitFor(
    async () => {
      const found = (await cards(page)).find((c) => c[0] === name)
      return expected === undefined ? !found : found && expected.every((v, i) => v === undefined || found[i + 1] === v)
    },
    { what: `the card "${name}" to read ${JSON.stringify(expected)}` },
  )
}

/** Types into the form item labelled `label`; `commit` leaves the field (number inputs take it then). */
async function fillItem(dialog, label, value) {
  const item = dialog.locator('.el-form-item', { has: dialog.page().locator(`.el-form-item__label:text-is("${label}")`) })
  const input = item.locator('input, textarea').first()
  await input.fill(String(value))
  await input.press('Tab')
}

const itemValue = (dialog, label) =>
  dialog.locator('.el-form-item', { has: dialog.page().locator(`.el-form-item__label:text-is("${label}")`) }).locator('input, textarea').first().inputValue()

const itemShown = (dialog, label) => dialog.locator(`.el-form-item__label:text-is("${label}")`).isVisible()

/** Answers the confirmation box: checks its text, then clicks OK (`yes`) or Cancel. */
async function confirmBox(page, text, yes) {
  const box = page.locator('.el-message-box:visible')
  await box.waitFor()
  assert.equal((await box.locator('.el-message-box__title').textContent()).trim(), '提示')
  assert.equal((await box.locator('.el-message-box__message').textContent()).trim(), text)
  await box.locator(`.el-message-box__btns button${yes ? '.el-button--primary' : ':not(.el-button--primary)'}`).click()
  await box.waitFor({ state: 'hidden' })
}

async function contextMenu(page, name) {
  await card(page, name).click({ button: 'right' })
  const menu = page.locator('.cl-context-menu:visible')
  await menu.waitFor()
  return menu
}

const menuEntries = async (menu) => (await menu.locator('.cl-context-menu__label').allTextContents()).map((t) => t.trim())

/** Runs `action` and resolves with the first request to `op` it caused. */
async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

export const tests = [
  {
    name: 'task page: seeded tasks as cards, reached through a server menu, loaded at every showing',
    async run(ctx) {
      const { page } = await openTasks(ctx)
      const first = await ctx.fixture.request(`${NS}/page`)
      assert.deepEqual(first.body, { size: 100, page: 1 })
      assert.deepEqual(await cards(page), [
        ['清理日志', '0 0 1 * * *', '进行中'],
        ['同步数据', '间隔90秒执行', '已停止'],
        ['统计报表', '间隔1秒执行', '进行中'],
      ])
      assert.equal((await card(page, '同步数据').locator('.task-card__value').first().textContent()).trim(), 'taskDemoService.sync([1, 2])')
      assert.ok(await page.isVisible('.task-card.is-add:has-text("添加计划任务")'))

      // Showing the page again (its tab is kept) loads the list again.
      await ctx.fixture.setRecords({ [NS]: [{ id: 9, name: '新来的', taskType: 0, cron: '* * * * * *', status: 0, type: 0 }] })
      await openMenu(page, '系统管理', '个人中心')
      await page.waitForSelector('.my-info')
      const again = await requestOf(ctx.fixture, `${NS}/page`, () => openMenu(page, '系统管理', '计划任务'))
      assert.deepEqual(again.body, { size: 100, page: 1 })
      await cardReads(page, '新来的', ['* * * * * *', '已停止'])
      assert.equal((await cards(page)).length, 1)
    },
  },
  {
    name: 'task page: adds a cron task and an interval task, sending whole milliseconds and no cron for the interval',
    async run(ctx) {
      const { page } = await openTasks(ctx)
      await page.click('.task-card.is-add')
      let dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal((await dialog.locator('.cl-dialog__title').textContent()).trim(), '编辑计划任务')
      await fillItem(dialog, '名称', '备份')
      await fillItem(dialog, 'cron', '0 30 2 * * *')
      await fillItem(dialog, 'service', 'taskDemoService.backup()')
      const cron = await submitForm(dialog, { fixture: ctx.fixture, op: `${NS}/add` })
      assert.deepEqual(
        { name: cron.body.name, taskType: cron.body.taskType, cron: cron.body.cron, service: cron.body.service, limit: cron.body.limit },
        { name: '备份', taskType: 0, cron: '0 30 2 * * *', service: 'taskDemoService.backup()', limit: null },
      )
      await messageShown(page, '保存成功')
      await cardReads(page, '备份', ['0 30 2 * * *'])

      await page.click('.task-card.is-add')
      dialog = formDialog(page)
      await dialog.waitFor()
      await fillItem(dialog, '名称', '心跳')
      await dialog.locator('.el-radio:has-text("时间间隔")').click()
      assert.equal(await itemShown(dialog, 'cron'), false)
      assert.equal(await itemShown(dialog, '开始时间'), false)
      await fillItem(dialog, '间隔(秒)', '1.1')
      const interval = await submitForm(dialog, { fixture: ctx.fixture, op: `${NS}/add` })
      assert.equal(interval.body.taskType, 1)
      assert.equal(interval.body.every, 1100)
      assert.equal(interval.body.cron, null)
      await cardReads(page, '心跳', ['间隔1秒执行'])
      const saved = (await ctx.fixture.records(NS)).find((r) => r.name === '心跳')
      assert.equal(saved.every, 1100)
    },
  },
  {
    name: 'task page: edits a cron task into an interval task and an interval; hidden fields keep their values',
    async run(ctx) {
      const { page } = await openTasks(ctx)
      // An interval task opens with its interval in seconds.
      await card(page, '统计报表').click()
      let dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal(await itemValue(dialog, '间隔(秒)'), '1.5')
      await fillItem(dialog, '间隔(秒)', '45')
      const interval = await submitForm(dialog, { fixture: ctx.fixture, op: `${NS}/update` })
      assert.equal(interval.body.id, 3)
      assert.equal(interval.body.every, 45000)
      await cardReads(page, '统计报表', ['间隔45秒执行'])

      // The cron task switched to an interval: the cron expression is not sent, so it stops applying.
      await card(page, '清理日志').click()
      dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal(await itemValue(dialog, 'cron'), '0 0 1 * * *')
      await dialog.locator('.el-radio:has-text("时间间隔")').click()
      await fillItem(dialog, '间隔(秒)', '30')
      // Back to cron and again to the interval: the cron expression was kept meanwhile.
      await dialog.locator('.el-radio:has-text("cron")').click()
      assert.equal(await itemValue(dialog, 'cron'), '0 0 1 * * *')
      await dialog.locator('.el-radio:has-text("时间间隔")').click()
      const switched = await submitForm(dialog, { fixture: ctx.fixture, op: `${NS}/update` })
      assert.deepEqual(
        { id: switched.body.id, taskType: switched.body.taskType, every: switched.body.every, cron: switched.body.cron, remark: switched.body.remark },
        { id: 1, taskType: 1, every: 30000, cron: null, remark: '每天一点' },
      )
      await cardReads(page, '清理日志', ['间隔30秒执行'])
      assert.equal((await ctx.fixture.records(NS)).find((r) => r.id === 1).cron, null)
    },
  },
  {
    name: 'task page: an interval below one second is shown with a warning and kept when another field is saved',
    async run(ctx) {
      await ctx.fixture.setRecords({ [NS]: [{ id: 5, name: '心跳', taskType: 1, cron: null, every: 500, status: 1, type: 0, remark: null }] })
      const { page } = await openTasks(ctx)
      await card(page, '心跳').click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal(await itemValue(dialog, '间隔(秒)'), '0.5')
      await dialog.locator('.task-every-input__warning', { hasText: '间隔不在 1 到 100000000 秒之间' }).waitFor()
      await fillItem(dialog, '名称', '心跳检测')
      const saved = await submitForm(dialog, { fixture: ctx.fixture, op: `${NS}/update` })
      assert.deepEqual({ name: saved.body.name, every: saved.body.every }, { name: '心跳检测', every: 500 })
      await cardReads(page, '心跳检测', ['间隔0秒执行'])
    },
  },
  {
    name: 'task page: stop, start, run once and delete ask where they should and send what the server expects',
    async run(ctx) {
      const { page } = await openTasks(ctx)
      const { fixture } = ctx

      // Declining sends nothing.
      let after = Date.now()
      await card(page, '清理日志').locator('.task-card__icon.is-stop').click()
      await confirmBox(page, '此操作将停用任务（清理日志），是否继续？', false)
      const stop = await requestOf(fixture, `${NS}/stop`, async () => {
        await card(page, '清理日志').locator('.task-card__icon.is-stop').click()
        await confirmBox(page, '此操作将停用任务（清理日志），是否继续？', true)
      })
      assert.deepEqual(stop.body, { id: 1 })
      assert.equal((await fixture.requests(`${NS}/stop`, { after })).length, 1)
      await cardReads(page, '清理日志', [undefined, '已停止'])
      // The icon did not open the card's form.
      assert.equal(await page.isVisible('.el-dialog'), false)

      const start = await requestOf(fixture, `${NS}/start`, async () => {
        await card(page, '同步数据').locator('.task-card__icon.is-start').click()
        await confirmBox(page, '此操作将启用任务（同步数据），是否继续？', true)
      })
      assert.deepEqual(start.body, { id: 2, type: 1 })
      await cardReads(page, '同步数据', [undefined, '进行中'])

      // Run once, from the context menu: no question.
      const menu = await contextMenu(page, '同步数据')
      assert.deepEqual(await menuEntries(menu), ['暂停', '立即执行', '编辑', '删除', '查看日志'])
      after = Date.now()
      const once = await requestOf(fixture, `${NS}/once`, () => menu.locator('.cl-context-menu__label:text-is("立即执行")').click())
      assert.deepEqual(once.body, { id: 2 })
      await fixture.request(`${NS}/page`, { after })
      assert.equal(await page.isVisible('.el-message-box'), false)

      const del = await requestOf(fixture, `${NS}/delete`, async () => {
        const m = await contextMenu(page, '统计报表')
        await m.locator('.cl-context-menu__label:text-is("删除")').click()
        await confirmBox(page, '此操作将删除任务（统计报表），是否继续？', true)
      })
      assert.deepEqual(del.body, { ids: [3] })
      await cardReads(page, '统计报表', undefined)
      assert.deepEqual((await fixture.records(NS)).map((r) => r.id), [1, 2])
    },
  },
  {
    name: 'task page: the run log pages and filters by status, and keeps its filter',
    async run(ctx) {
      const { page } = await openTasks(ctx)
      const { fixture } = ctx
      const first = await requestOf(fixture, `${NS}/log`, () => card(page, '清理日志').locator('.task-card__icon.is-log').click())
      assert.equal(first.method, 'GET')
      assert.deepEqual(first.query, { id: '1', page: '1', size: '20' })
      const logs = page.locator('.task-logs')
      await logs.waitFor()
      assert.ok((await logs.textContent()).includes('日志列表（清理日志）'))
      let rows = await crudRows(page, { scope: '.task-logs' })
      assert.equal(rows.length, 20)
      assert.deepEqual(rows[0].slice(1), ['第25次执行完成', '成功', '2026-01-02 00:25:00'])
      assert.ok((await logs.locator('.el-pagination__total').textContent()).includes('25'))

      const second = await requestOf(fixture, `${NS}/log`, () => logs.locator('.el-pager li:text-is("2")').click())
      assert.equal(second.query.page, '2')
      await waitFor(async () => (await crudRows(page, { scope: '.task-logs' })).length === 5, { what: 'the second page' })

      await logs.locator('.cl-filter .el-select').click()
      const failed = await requestOf(fixture, `${NS}/log`, () => page.locator('.el-select-dropdown__item:visible:has-text("失败")').click())
      assert.deepEqual(failed.query, { id: '1', page: '1', size: '20', status: '0' })
      await waitFor(async () => (await crudRows(page, { scope: '.task-logs' })).length === 8, { what: 'the failed runs' })
      rows = await crudRows(page, { scope: '.task-logs' })
      assert.ok(rows.every((r) => r[2] === '失败'))

      // Closed and opened for another task, the filter still applies.
      await logs.locator('.cl-dialog__control.is-close').click()
      await logs.waitFor({ state: 'hidden' })
      const other = await requestOf(fixture, `${NS}/log`, async () => {
        const menu = await contextMenu(page, '同步数据')
        await menu.locator('.cl-context-menu__label:text-is("查看日志")').click()
      })
      assert.deepEqual(other.query, { id: '2', page: '1', size: '20', status: '0' })
      await waitFor(async () => (await crudRows(page, { scope: '.task-logs' })).length === 1, { what: 'the other task\'s failed run' })
      assert.ok((await logs.textContent()).includes('日志列表（同步数据）'))
    },
  },
  {
    name: 'task page: server failures show their message and leave the page usable',
    async run(ctx) {
      const { page } = await openTasks(ctx)
      const { fixture } = ctx
      await fixture.switches({ fail: { [`${NS}/start`]: { code: 1001, message: '调度器不可用' }, [`${NS}/update`]: { code: 1001, message: 'cron 表达式错误' } } })

      await card(page, '同步数据').locator('.task-card__icon.is-start').click()
      await confirmBox(page, '此操作将启用任务（同步数据），是否继续？', true)
      await messageShown(page, '调度器不可用')
      await cardReads(page, '同步数据', [undefined, '已停止'])

      // A refused save leaves the form open with what was typed; cancelling closes it.
      await card(page, '清理日志').click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      await fillItem(dialog, 'cron', 'not a cron')
      await dialog.locator('.el-dialog__footer button:has-text("保存")').click()
      await messageShown(page, 'cron 表达式错误')
      assert.equal(await itemValue(dialog, 'cron'), 'not a cron')
      assert.ok(await dialog.isVisible())
      await dialog.locator('.el-dialog__footer button:has-text("取消")').click()
      await dialog.waitFor({ state: 'hidden' })

      // A failed reload keeps the cards; the next command goes through.
      await fixture.switches({ fail: { [`${NS}/page`]: { status: 500 } } })
      const once = await requestOf(fixture, `${NS}/once`, async () => {
        const menu = await contextMenu(page, '清理日志')
        await menu.locator('.cl-context-menu__label:text-is("立即执行")').click()
      })
      assert.deepEqual(once.body, { id: 1 })
      await fixture.request(`${NS}/page`, { after: once.time })
      assert.equal((await cards(page)).length, 3)
      assert.ok(!(await page.isVisible('.el-loading-mask')))
    },
  },
  {
    name: 'task page: without the update right no card opens the form and the menu offers no edit',
    async run(ctx) {
      const without = ALL.filter((p) => p !== 'task:info:update')
      const { page } = await openTasks(ctx, { perms: without })
      await card(page, '同步数据').click()
      const menu = await contextMenu(page, '同步数据')
      assert.deepEqual(await menuEntries(menu), ['开始', '立即执行', '删除', '查看日志'])
      assert.equal(await page.locator('.el-dialog:visible').count(), 0)
    },
  },
  {
    name: 'task page: with update but without info the card opens the form and the menu offers no edit; the list alone shows no commands',
    async run(ctx) {
      const { page } = await openTasks(ctx, { perms: ALL.filter((p) => p !== 'task:info:info') })
      const menu = await contextMenu(page, '同步数据')
      assert.deepEqual(await menuEntries(menu), ['开始', '立即执行', '删除', '查看日志'])
      await page.mouse.click(5, 5)
      await menu.waitFor({ state: 'hidden' })
      await card(page, '同步数据').click()
      await formDialog(page).waitFor()

      // Nothing but the list: no icons, no add card.
      await ctx.fixture.switches({ perms: ['task:info:page'] })
      await page.reload()
      await page.waitForSelector('.task-card')
      assert.equal(await page.locator('.task-card__icon').count(), 0)
      assert.equal(await page.locator('.task-card.is-add').count(), 0)
      // No command is allowed: a right-click opens no (empty) menu. The menu would be drawn on
      // the next frame; two frames later there is none.
      await card(page, '同步数据').click({ button: 'right' })
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))))
      assert.equal(await page.locator('.cl-context-menu').count(), 0)
    },
  },
]
