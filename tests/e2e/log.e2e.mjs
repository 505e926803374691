// The request log, as an operator uses it: reached through the side menu; secrets in parameters
// masked while the record stays as it is; addresses as tags; the keep days and clearing. The
// fixture seeds markup and script in text fields; they must show as text and never run.
import assert from 'node:assert/strict'
import { crudRows, messageShown, openSignedIn, search, waitFor } from './lib/harness.mjs'
import { MARKUP, SCRIPT } from '../fixture-server/families/monitor.mjs'
import { PASSWORD, REFRESH_TOKEN } from '../fixture-server/families/log.mjs'

const LOG = 'admin/base/sys/log'
const PERMS = ['page', 'clear', 'setKeep', 'getKeep'].map((p) => `base:sys:log:${p}`)
const MENUS = [
  { id: 1, parentId: null, name: '系统管理', router: '/sys', type: 0, orderNum: 1, isShow: true },
  { id: 2, parentId: 1, name: '请求日志', router: '/sys/log', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/base/views/log/index.vue' },
]

/** The request log opened through the side menu, once its first page and keep days are in. */
async function openLog(ctx) {
  await ctx.fixture.switches({ menus: MENUS, perms: PERMS })
  const opened = await openSignedIn(ctx, '/')
  const { page } = opened
  if (!(await page.isVisible('.b-menu >> text=请求日志'))) await page.click('.b-menu >> text=系统管理')
  await page.click('.b-menu >> text=请求日志')
  await ctx.fixture.request(`${LOG}/page`)
  await page.locator('.cl-crud .el-table__row').first().waitFor()
  return opened
}

const rowOf = (page, text) => page.locator('.cl-crud .el-table__body-wrapper .el-table__row', { hasText: text }).first()
const keepInput = (page) => page.locator('.sys-log__keep input')

export const tests = [
  {
    name: 'request log: secrets masked on the page, kept on the server; addresses as tags; markup as text',
    async run(ctx) {
      const { page } = await openLog(ctx)
      const rows = await crudRows(page)
      assert.equal(rows.length, 20)
      const text = await page.locator('.cl-crud').innerText()
      assert.ok(text.includes(MARKUP) && text.includes(SCRIPT), 'the seeded markup shows as text')
      assert.equal(await page.locator('.cl-crud .el-table__body img').count(), 0)

      // The sign-in: password and verify code masked in the cell and in its pop-over.
      const login = rowOf(page, '/admin/base/open/login')
      const line = login.locator('.cl-code-json__line')
      assert.match(await line.innerText(), /"password": ?"\*{6}"/)
      await line.hover()
      const pop = page.locator('.cl-code-json__popper:visible pre')
      await pop.waitFor()
      const params = JSON.parse(await pop.innerText())
      assert.deepEqual(params, { username: 'admin', password: '******', captchaId: 'c-1', verifyCode: '******' })
      assert.ok(!(await page.locator('body').innerText()).includes(PASSWORD))
      assert.ok(!text.includes(REFRESH_TOKEN) && !text.includes('abc12345') && !text.includes('tk-1'))
      const stored = (await ctx.fixture.records(LOG)).find((r) => r.action === '/admin/base/open/login')
      assert.equal(stored.params.password, PASSWORD)

      // Addresses: one tag each, blanks left out; none for a record without one.
      const tags = (action) => rowOf(page, action).locator('.el-tag').allInnerTexts()
      assert.deepEqual(await tags('/admin/base/open/refreshToken'), ['10.0.0.1', '192.168.1.20'])
      assert.deepEqual(await tags(SCRIPT), ['10.1.1.1', '10.1.1.2'])
      assert.deepEqual(await tags('/admin/base/sys/user/add'), [])

      // The context menu offers what the page has: refresh, no edit or delete.
      await login.click({ button: 'right' })
      const menu = page.locator('.cl-context-menu')
      await menu.waitFor()
      assert.deepEqual((await menu.locator('.cl-context-menu__item').allInnerTexts()).map((s) => s.trim()), ['刷新'])
      const after = Date.now()
      await menu.locator('.cl-context-menu__item').first().click()
      await ctx.fixture.request(`${LOG}/page`, { after })

      const found = await search(page, '192.168', { fixture: ctx.fixture, op: `${LOG}/page` })
      assert.equal(found.body.keyWord, '192.168')
      await waitFor(async () => (await crudRows(page)).length === 1, { what: 'the one record from 192.168' })
      assert.equal(await page.evaluate(() => window.__pwned), undefined)
    },
  },
  {
    name: 'request log: keep days start from the server; only whole numbers 1 to 10000 are sent',
    async run(ctx) {
      const { page } = await openLog(ctx)
      const input = keepInput(page)
      // The server answers "30" (a text): the input shows it and is enabled.
      await waitFor(async () => (await input.isEnabled()) && (await input.inputValue()) === '30', { what: 'the server\'s keep days' })
      assert.equal(await input.getAttribute('aria-disabled'), 'false')

      // [typed, sent (undefined: nothing), shown after]
      const cases = [
        ['7', 7, '7'],
        ['2.5', undefined, '7'],
        ['', undefined, '7'],
        ['20000', 10000, '10000'],
        ['0', 1, '1'],
      ]
      for (const [typed, sent, shown] of cases) {
        const after = Date.now()
        await input.fill(typed)
        await input.press('Tab')
        if (sent !== undefined) {
          const req = await ctx.fixture.request(`${LOG}/setKeep`, { after })
          assert.deepEqual(req.body, { value: sent }, `typed "${typed}"`)
          await waitFor(async () => (await messagesSince(page, '保存成功')) >= 1, { what: 'the save message' })
        }
        await waitFor(async () => (await input.inputValue()) === shown, { what: `"${shown}" after "${typed}"` })
        if (sent === undefined) {
          // The value is back; the page has nothing in flight, so a refresh now shows what was sent.
          await page.locator('.cl-crud button:has-text("刷新")').click()
          await ctx.fixture.request(`${LOG}/page`, { after })
          assert.deepEqual(await ctx.fixture.requests(`${LOG}/setKeep`, { after }), [], `typed "${typed}"`)
        }
        await page.evaluate(() => (window.__messages.length = 0))
      }
      const state = await ctx.fixture.requests(`${LOG}/setKeep`)
      assert.deepEqual(state.map((r) => r.body.value), [7, 10000, 1])
    },
  },
  {
    name: 'request log: keep days stay disabled while the server\'s value is unknown',
    async run(ctx) {
      await ctx.fixture.switches({ fail: { [`${LOG}/getKeep`]: { status: 500 } } })
      const { page } = await openLog(ctx)
      await ctx.fixture.request(`${LOG}/getKeep`)
      await page.locator('.sys-log__keep.is-disabled').waitFor()
      assert.equal(await keepInput(page).isDisabled(), true)
    },
  },
  {
    name: 'request log: clearing asks first; yes empties the log',
    async run(ctx) {
      const { page } = await openLog(ctx)
      const after = Date.now()
      await page.locator('.cl-crud button:has-text("清空")').click()
      await page.locator('.el-message-box:has-text("是否要清空日志？")').waitFor()
      await page.locator('.el-message-box__btns .el-button:not(.el-button--primary)').click()
      await page.locator('.el-message-box').waitFor({ state: 'hidden' })
      assert.deepEqual(await ctx.fixture.requests(`${LOG}/clear`, { after }), [])
      assert.ok((await ctx.fixture.records(LOG)).length > 20)

      await page.locator('.cl-crud button:has-text("清空")').click()
      await page.locator('.el-message-box__btns .el-button--primary').click()
      await ctx.fixture.request(`${LOG}/clear`, { after })
      await messageShown(page, '清空成功')
      await ctx.fixture.request(`${LOG}/page`, { after })
      await waitFor(async () => (await crudRows(page)).length === 0, { what: 'an empty table' })
      assert.deepEqual(await ctx.fixture.records(LOG), [])
    },
  },
]

/** How many messages with `text` were shown since the list was last emptied. */
const messagesSince = (page, text) => page.evaluate((t) => window.__messages.filter((m) => m.text.includes(t)).length, text)
