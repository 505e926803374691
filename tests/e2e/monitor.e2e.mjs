// Monitoring reports and the operation log, as an operator uses them: filters, search, a stack in
// its pop-over, clearing before a date and all, clearing and deleting operation records. The
// fixture seeds markup and script in text fields; they must show as text and never run.
import assert from 'node:assert/strict'
import { crudRows, messageShown, openSignedIn, search, waitFor } from './lib/harness.mjs'
import { MARKUP, SCRIPT } from '../fixture-server/families/monitor.mjs'

const REPORT = 'admin/monitor/report'
const OPERATIONS = 'admin/monitor/list'

const MENUS = [
  { id: 1, parentId: null, name: '监控', router: '/monitor', type: 0, orderNum: 1, isShow: true },
  { id: 2, parentId: 1, name: '监控日志', router: '/monitor/report', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/monitor/views/report/index.vue' },
]
const PERMS = ['monitor:report:page', 'monitor:report:clear', 'monitor:list:page', 'monitor:list:delete', 'monitor:list:clear']

async function open(ctx, path) {
  await ctx.fixture.switches({ menus: MENUS, perms: PERMS })
  const opened = await openSignedIn(ctx, path)
  await opened.page.locator('.cl-crud .el-table__row').first().waitFor()
  return opened
}

/** Nothing the fixture seeded as markup ran, and some of it is on the page as text. */
async function assertTextOnly(page) {
  assert.equal(await page.evaluate(() => window.__pwned), undefined)
  const text = await page.locator('.cl-crud').innerText()
  assert.ok(text.includes(MARKUP) || text.includes(SCRIPT), 'the seeded markup shows as text')
  assert.equal(await page.locator('.cl-crud .el-table__body img').count(), 0)
}

/** Chooses `option` in the toolbar filter labelled `label`; resolves with the page request. */
async function choose(page, fixture, label, option) {
  const after = Date.now()
  await page.locator(`.cl-filter:has(.cl-filter__label:text-is("${label}")) .el-select`).click()
  await page.locator(`.el-select-dropdown__item:visible:has-text("${option}")`).first().click()
  return fixture.request(`${REPORT}/page`, { after })
}

const confirmBox = (page) => page.locator('.el-message-box__btns .el-button--primary').click()
const cancelBox = (page) => page.locator('.el-message-box__btns .el-button:not(.el-button--primary)').click()

export const tests = [
  {
    name: 'reports: a filter reloads from page 1 with its field; every field shows as text',
    async run(ctx) {
      const { page } = await open(ctx, '/monitor/report')
      const first = await ctx.fixture.request(`${REPORT}/page`)
      assert.deepEqual(first.body, { page: 1, size: 20, order: 'createTime', sort: 'desc' })
      assert.equal((await crudRows(page)).length, 20)
      await assertTextOnly(page)
      // Twenty rows of eight long values each, and no pop-over built before a hover.
      assert.equal(await page.locator('.cl-crud .el-table__body .cl-code-json__line').count(), 160)
      assert.equal(await page.locator('.cl-crud .el-table__body .el-tooltip__trigger').count(), 0)

      // Page 2, then a filter: back to page 1 with the filter's field.
      const after = Date.now()
      await page.locator('.el-pagination .el-pager li:text-is("2")').click()
      assert.equal((await ctx.fixture.request(`${REPORT}/page`, { after })).body.page, 2)
      const byType = await choose(page, ctx.fixture, '日志类别', '错误')
      assert.deepEqual(byType.body, { page: 1, size: 20, order: 'createTime', sort: 'desc', logType: 'error' })
      const rows = await crudRows(page)
      assert.ok(rows.length > 0 && rows.every((r) => r[3] === '错误'), JSON.stringify(rows.map((r) => r[3])))
      assert.equal(await page.evaluate(() => window.__pwned), undefined)
    },
  },
  {
    name: 'reports: filters combine; a cleared filter drops its field',
    async run(ctx) {
      const { page } = await open(ctx, '/monitor/report')
      await choose(page, ctx.fixture, '日志类别', '错误')
      const byEnv = await choose(page, ctx.fixture, '环境', '正式')
      assert.deepEqual([byEnv.body.env, byEnv.body.logType], ['production', 'error'])
      assert.ok((await crudRows(page)).every((r) => r[0] === '正式'))

      // Clearing a filter drops its field.
      const cleared = Date.now()
      const envSelect = page.locator('.cl-filter:has(.cl-filter__label:text-is("环境")) .el-select')
      await envSelect.hover()
      await envSelect.locator('.el-select__clear').click()
      const withoutEnv = await ctx.fixture.request(`${REPORT}/page`, { after: cleared })
      assert.equal('env' in withoutEnv.body, false)
      assert.equal(withoutEnv.body.logType, 'error')
    },
  },
  {
    name: 'reports: the search finds by UID; systems and browsers with their versions, unknown values as they stand',
    async run(ctx) {
      const { page } = await open(ctx, '/monitor/report')
      const found = await search(page, 'uid-6', { fixture: ctx.fixture, op: `${REPORT}/page` })
      assert.equal(found.body.keyWord, 'uid-6')
      const hits = await crudRows(page)
      assert.deepEqual(hits.map((r) => [r[5], r[16], r[17]]), [['uid-6', 'Android 10', 'Chrome 120.0']])
      // "prod" and "miniapp" are no options: they show as they stand; no system shows nothing, a
      // browser without version keeps its name.
      await search(page, 'uid-15', { fixture: ctx.fixture, op: `${REPORT}/page` })
      const [fifteen] = await crudRows(page)
      assert.deepEqual([fifteen[0], fifteen[1], fifteen[16], fifteen[17]], ['prod', 'miniapp', '', 'Chrome'])
      assert.equal(await page.evaluate(() => window.__pwned), undefined)
    },
  },
  {
    name: 'reports: a long stack opens in its pop-over as text',
    async run(ctx) {
      const { page } = await open(ctx, '/monitor/report')
      // Record 18: an error whose user and message hold markup; found by its device.
      await search(page, '000000000018', { fixture: ctx.fixture, op: `${REPORT}/page` })
      await waitFor(async () => (await crudRows(page)).length === 1, { what: 'one record' })
      const cells = page.locator('.cl-crud .el-table__body-wrapper .el-table__row').first().locator('td')
      // 错误信息 holds script; 错误堆栈 a stack of 41 lines.
      assert.equal((await cells.nth(12).innerText()).trim(), SCRIPT)
      // Pop-overs are built on the first hover, one at a time.
      const triggers = () => page.locator('.cl-crud .el-table__body .el-tooltip__trigger').count()
      assert.equal(await triggers(), 0)
      await cells.nth(13).locator('.cl-code-json__line').hover()
      const pop = page.locator('.cl-code-json__popper:visible pre')
      await pop.waitFor()
      assert.equal(await triggers(), 1)
      const stack = await pop.innerText()
      assert.equal(stack.split('\n').length, 41)
      assert.ok(stack.startsWith("TypeError: Cannot read properties of undefined (reading 'x18')"))
      assert.ok(stack.includes('at handler39 (https://shop.example.test/assets/index-18.js:49:118)'))

      await page.mouse.move(0, 0)
      await cells.nth(11).locator('.cl-code-json__line').hover()
      const params = page.locator('.cl-code-json__popper:visible pre').filter({ hasText: '"nested"' })
      await params.waitFor()
      assert.ok((await params.innerText()).includes(MARKUP.replace(/"/g, '\\"')))
      assert.equal(await page.locator('.cl-code-json__popper img').count(), 0)
      assert.equal(await page.evaluate(() => window.__pwned), undefined)
    },
  },
  {
    name: 'reports: clearing before a chosen date, then everything; the picker opens empty again',
    async run(ctx) {
      const { page } = await open(ctx, '/monitor/report')
      await page.locator('.cl-crud button:has-text("清空")').click()
      const dialog = page.locator('.monitor-clear-dialog')
      await dialog.waitFor()
      assert.equal(await dialog.locator('.cl-dialog__title').innerText(), '清空监控日志')
      const input = dialog.locator('.monitor-clear-dialog__date input')
      assert.equal(await input.getAttribute('placeholder'), '不选则清空全部')
      await input.fill('2026-01-10')
      await input.press('Enter')
      let after = Date.now()
      await dialog.locator('button:has-text("确认清空")').click()
      const dated = await ctx.fixture.request(`${REPORT}/clear`, { after })
      assert.deepEqual(dated.body, { before: '2026-01-10' })
      await messageShown(page, '清空成功')
      await dialog.waitFor({ state: 'hidden' })
      await ctx.fixture.request(`${REPORT}/page`, { after })
      const left = await ctx.fixture.records(REPORT)
      assert.equal(left.length, 27)
      assert.ok(left.every((r) => r.createTime >= '2026-01-10'))
      await waitFor(async () => (await page.locator('.el-pagination__total').innerText()).includes('27'), { what: 'the reloaded total' })

      await page.locator('.cl-crud button:has-text("清空")').click()
      await dialog.waitFor()
      assert.equal(await input.inputValue(), '')
      after = Date.now()
      await dialog.locator('button:has-text("确认清空")').click()
      const all = await ctx.fixture.request(`${REPORT}/clear`, { after })
      assert.deepEqual(all.body, {})
      await dialog.waitFor({ state: 'hidden' })
      await waitFor(async () => (await crudRows(page)).length === 0, { what: 'an empty table' })
      assert.deepEqual(await ctx.fixture.records(REPORT), [])
    },
  },
  {
    name: 'reports: a refused clear keeps the dialog open with the server\'s message',
    async run(ctx) {
      await ctx.fixture.switches({ fail: { [`${REPORT}/clear`]: { code: 1001, message: '无权清空' } } })
      const { page } = await open(ctx, '/monitor/report')
      await page.locator('.cl-crud button:has-text("清空")').click()
      const dialog = page.locator('.monitor-clear-dialog')
      await dialog.locator('button:has-text("确认清空")').click()
      await messageShown(page, '无权清空')
      assert.ok(await dialog.isVisible())
      await dialog.locator('button:has-text("取消")').click()
      await dialog.waitFor({ state: 'hidden' })
      assert.equal((await ctx.fixture.records(REPORT)).length, 45)
    },
  },
  {
    name: 'operation log: titled "操作日志"; clearing asks first, deleting takes the chosen rows',
    async run(ctx) {
      const { page } = await open(ctx, '/monitor/list')
      assert.ok(await page.locator('.app-process').innerText().then((t) => t.includes('操作日志')))
      await ctx.fixture.request(`${OPERATIONS}/page`)
      await assertTextOnly(page)

      const rows = await crudRows(page)
      const ids = rows.slice(0, 2).map((r) => Number(r[1]))
      const boxes = page.locator('.cl-crud .el-table__body-wrapper .el-table__row .el-checkbox')
      await boxes.nth(0).click()
      await boxes.nth(1).click()
      let after = Date.now()
      await page.locator('.cl-crud button:has-text("删除")').click()
      await confirmBox(page)
      const deleted = await ctx.fixture.request(`${OPERATIONS}/delete`, { after })
      assert.deepEqual(deleted.body.ids.sort(), ids.sort())
      await waitFor(async () => (await ctx.fixture.records(OPERATIONS)).length === 23, { what: 'two records fewer' })

      after = Date.now()
      await page.locator('.cl-crud button:has-text("清空")').click()
      await page.locator('.el-message-box:has-text("是否要清空操作日志？")').waitFor()
      await cancelBox(page)
      await page.locator('.el-message-box').waitFor({ state: 'hidden' })
      assert.deepEqual(await ctx.fixture.requests(`${OPERATIONS}/clear`, { after }), [])

      await page.locator('.cl-crud button:has-text("清空")').click()
      await confirmBox(page)
      await ctx.fixture.request(`${OPERATIONS}/clear`, { after })
      await messageShown(page, '清空成功')
      await waitFor(async () => (await crudRows(page)).length === 0, { what: 'an empty table' })
    },
  },
  {
    name: 'wide tables at 1280×720: the horizontal bar is shown and drags the columns into view; nothing stays under the fixed column',
    async run(ctx) {
      const USER_MENU = { id: 3, parentId: 1, name: '用户列表', router: '/sys/user', type: 1, orderNum: 2, isShow: true, viewPath: 'modules/base/views/user/index.vue' }
      await ctx.fixture.switches({ menus: [...MENUS, USER_MENU], perms: [...PERMS, 'base:sys:user:page', 'base:sys:user:update', 'base:sys:user:delete'] })
      for (const path of ['/monitor/report', '/sys/user']) {
        const { page } = await openSignedIn(ctx, path)
        await page.setViewportSize({ width: 1280, height: 720 })
        await page.locator('.cl-crud .el-table__row').first().waitFor()
        const wrap = page.locator('.cl-crud .el-table__body-wrapper .el-scrollbar__wrap').first()
        const thumb = page.locator('.cl-crud .el-table__body-wrapper .el-scrollbar__bar.is-horizontal .el-scrollbar__thumb').first()
        // Shown without hovering the table, inside the window, and wide enough to take.
        await page.mouse.move(5, 700)
        await waitFor(async () => (await thumb.isVisible()) && (await thumb.boundingBox()).width > 20, { what: `${path}: the horizontal bar` })
        const box = await thumb.boundingBox()
        assert.ok(box.height >= 8 && box.y + box.height <= 720, `${path}: ${JSON.stringify(box)}`)

        // Dragging it to the far end brings the last columns into view.
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2)
        await page.mouse.down()
        await page.mouse.move(box.x + 2000, box.y + box.height / 2, { steps: 8 })
        await page.mouse.up()
        const end = await wrap.evaluate((w) => ({ left: w.scrollLeft, max: w.scrollWidth - w.clientWidth }))
        assert.ok(end.max > 0 && end.left >= end.max - 1, `${path}: ${JSON.stringify(end)}`)

        // At the end, every column ends before the fixed column begins.
        const edges = await page.evaluate(() => {
          const cells = [...document.querySelectorAll('.cl-crud .el-table__header-wrapper th.el-table__cell')]
          const fixed = cells.filter((c) => c.classList.contains('el-table-fixed-column--right'))
          const fixedLeft = Math.min(...fixed.map((c) => c.getBoundingClientRect().left))
          const last = cells.filter((c) => !fixed.includes(c) && !c.classList.contains('gutter')).pop()
          return { fixed: fixed.length, fixedLeft, lastRight: last.getBoundingClientRect().right }
        })
        if (edges.fixed) assert.ok(edges.lastRight <= edges.fixedLeft + 1, `${path}: ${JSON.stringify(edges)}`)
        else assert.equal(path, '/monitor/report')
      }
    },
  },
]
