// The notification list and the message view, as an operator uses them: the list opened without a
// sign-in scrolls to its end page by page and asks no more, shows "暂无数据" with no system chosen;
// messages are added, edited and deleted. Markup seeded in messages shows as text and never runs.
import assert from 'node:assert/strict'
import { crudRows, fillForm, formDialog, messageShown, openConsole, openSignedIn, search, submitForm, systemEntry, waitFor } from './lib/harness.mjs'
import { MARKUP, SCRIPT } from '../fixture-server/families/monitor.mjs'

const NOTICES = '/msg/admin/message/open/page'
const MESSAGES = 'admin/message/info'
const PERMS = ['page', 'list', 'info', 'add', 'update', 'delete'].map((p) => `message:info:${p}`)

/** The notification list, without a sign-in, with the fixture as the chosen system (or none). */
async function openNotices(ctx, { system = true } = {}) {
  const storage = system ? { sys_info: systemEntry(ctx.fixture.url) } : {}
  const opened = await openConsole(ctx.browser, ctx.consoleUrl, { storage, path: '/msg/list' })
  await opened.page.locator('.message-list').waitFor()
  return opened
}

const cards = (page) => page.locator('.message-list__card')
const note = (page) => page.locator('.message-list__note, .message-list__empty')

/** Scrolls the list to its end until it reads `last` ("没有更多了"), waiting for each page asked for. */
async function scrollToEnd(page, last) {
  await waitFor(
    async () => {
      await page.locator('.message-list__area').evaluate((el) => (el.scrollTop = el.scrollHeight))
      return (await note(page).allInnerTexts()).includes(last)
    },
    { what: `the list to end with "${last}"` },
  )
}

export const tests = [
  {
    name: 'notifications: scrolling to the end asks each page once and no more; markup shows as text',
    async run(ctx) {
      const { page } = await openNotices(ctx)
      await waitFor(async () => (await cards(page).count()) === 10, { what: 'the first page' })
      const newest = await cards(page).first().innerText()
      // The newest message is the one seeded with markup: drawn as text.
      assert.ok(newest.includes(MARKUP) && newest.includes(SCRIPT), newest)
      assert.equal(await page.locator('.message-list img').count(), 0)

      await scrollToEnd(page, '没有更多了')
      assert.equal(await cards(page).count(), 25)
      // A refresh starts again from page 1; until then nothing more was asked.
      const before = Date.now()
      await page.locator('.message-list__refresh').click()
      const again = await ctx.fixture.request(NOTICES, { after: before })
      const sent = (await ctx.fixture.requests(NOTICES)).filter((r) => r.time < again.time)
      assert.deepEqual(sent.map((r) => r.body), [
        { change: 1, page: 1, size: 10 },
        { change: 2, page: 2, size: 10 },
        { change: 3, page: 3, size: 10 },
      ])
      // No token and no language of the console go with it.
      assert.ok(sent.every((r) => !r.authorization && !r.language), JSON.stringify(sent[0]))
      assert.deepEqual(again.body, { change: 4, page: 1, size: 10 })
      await waitFor(async () => (await cards(page).count()) === 10, { what: 'page 1 again' })
      assert.equal(await page.evaluate(() => window.__pwned), undefined)
    },
  },
  // A total the pages never reach ends on the empty page after the last; a reply without a total
  // ends at once. [the total the server reports, the pages asked for, the cards shown]
  ...[
    [99, [1, 2, 3, 4], 25],
    ['missing', [1], 10],
  ].map(([total, pages, shown]) => ({
    name: `notifications: a reported total of ${total} ends the list without a request loop`,
    async run(ctx) {
      await ctx.fixture.switches({ noticeTotal: total })
      const { page } = await openNotices(ctx)
      await scrollToEnd(page, '没有更多了')
      assert.equal(await cards(page).count(), shown)
      const before = Date.now()
      await page.locator('.message-list__refresh').click()
      const again = await ctx.fixture.request(NOTICES, { after: before })
      const sent = (await ctx.fixture.requests(NOTICES)).filter((r) => r.time < again.time)
      assert.deepEqual(sent.map((r) => r.body.page), pages)
    },
  })),
  {
    name: 'notifications: "暂无数据" without a chosen system (nothing sent) and for a system without messages',
    async run(ctx) {
      const none = await openNotices(ctx, { system: false })
      await waitFor(async () => (await note(none.page).allInnerTexts()).includes('暂无数据'), { what: '"暂无数据"' })
      assert.equal(await cards(none.page).count(), 0)
      assert.deepEqual(await ctx.fixture.requests(NOTICES), [])

      await ctx.fixture.setRecords({ [MESSAGES]: [] })
      const empty = await openNotices(ctx)
      await ctx.fixture.request(NOTICES)
      await waitFor(async () => (await note(empty.page).allInnerTexts()).includes('暂无数据'), { what: '"暂无数据"' })
      assert.equal((await ctx.fixture.requests(NOTICES)).length, 1)
    },
  },
  {
    name: 'messages: add, edit and delete; markup in a message shows as text',
    async run(ctx) {
      await ctx.fixture.switches({ perms: PERMS })
      const { page } = await openSignedIn(ctx, '/message/info')
      await ctx.fixture.request(`${MESSAGES}/page`)
      const rows = await crudRows(page)
      assert.equal(rows.length, 20)
      assert.ok(rows.some((r) => r.includes(SCRIPT) && r.includes(MARKUP)), 'the seeded markup shows as text')
      assert.equal(await page.locator('.cl-crud .el-table__body img').count(), 0)

      await page.locator('.cl-crud .cl-row button:has-text("新增")').click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      await fillForm(dialog, { 标题: '停机通知', 内容: '今晚 22 点停机', 发送人: 'ops', 类型: 'notice' })
      const added = await submitForm(dialog, { fixture: ctx.fixture, op: `${MESSAGES}/add` })
      assert.deepEqual(added.body, { title: '停机通知', content: '今晚 22 点停机', sender: 'ops', type: 'notice' })

      // Edit the new message: found by the search, its form filled from the server.
      await search(page, '停机通知', { fixture: ctx.fixture, op: `${MESSAGES}/page` })
      await waitFor(async () => (await crudRows(page)).length === 1, { what: 'the new message alone' })
      const row = page.locator('.cl-crud .el-table__body-wrapper .el-table__row').first()
      let after = Date.now()
      await row.locator('button:has-text("编辑")').click()
      await ctx.fixture.request(`${MESSAGES}/info`, { after })
      const edit = formDialog(page)
      await waitFor(async () => (await edit.locator('input').first().inputValue()) === '停机通知', { what: 'the form filled' })
      await fillForm(edit, { 标题: '停机通知（改期）' })
      const updated = await submitForm(edit, { fixture: ctx.fixture, op: `${MESSAGES}/update` })
      assert.equal(updated.body.title, '停机通知（改期）')
      assert.equal(updated.body.sender, 'ops')
      const id = updated.body.id
      assert.equal((await ctx.fixture.records(MESSAGES)).find((m) => m.id === id).title, '停机通知（改期）')

      await waitFor(async () => (await crudRows(page))[0]?.includes('停机通知（改期）'), { what: 'the edited row' })
      after = Date.now()
      await row.locator('button:has-text("删除")').click()
      await page.locator('.el-message-box__btns .el-button--primary').click()
      const deleted = await ctx.fixture.request(`${MESSAGES}/delete`, { after })
      assert.deepEqual(deleted.body, { ids: [id] })
      await messageShown(page, '删除成功')
      await waitFor(async () => !(await ctx.fixture.records(MESSAGES)).some((m) => m.id === id), { what: 'the message gone' })
      assert.equal(await page.evaluate(() => window.__pwned), undefined)
    },
  },
]
