// A server (faulty or hostile) answering far more rows than asked for: on every page family, after
// a 100,000-row page the page draws at most its bound and says what it cut, a list beyond the
// bound of any list is refused with a clear message, and the page still answers the operator's
// click.
import assert from 'node:assert/strict'
import { PROJECT_PERMS } from '../fixture-server/families/project.mjs'
import { menuPage, messageShown, messagesShown, openConsole, openSignedIn, systemEntry, waitFor } from './lib/harness.mjs'

const ROWS = 100000
/** The page bound and the list bound of the client. */
const PAGE_ROWS = 500
const LIST_ROWS = 200000
const CUT = `返回的数据过多（${ROWS} 条），页面只显示前 ${PAGE_ROWS} 条`
const REFUSED = `返回的数据过多（${LIST_ROWS + 1} 条）`

const menu = (router, viewPath) => [menuPage(1, '页面', router, viewPath)]
const perms = (...namespaces) =>
  namespaces.flatMap((ns) => ['page', 'list', 'info', 'add', 'update', 'delete'].map((op) => `${ns.replace(/^admin\//, '').replaceAll('/', ':')}:${op}`))

/** The rows a table draws (its body rows, children of closed tree rows not counted). */
const drawnRows = (page, scope) =>
  page.locator(`${scope} .el-table__body-wrapper tr.el-table__row`).evaluateAll((rows) => rows.filter((r) => r.offsetParent !== null).length)

/** The largest page size asked for by the requests to `op` after `after`. */
async function asked(fixture, op, after) {
  await fixture.request(op, { after, timeout: 30000 })
  return Math.max(...(await fixture.requests(op, { after })).map((r) => Number(r.body?.size)))
}

/**
 * Opens `path` with `ops` answering 100,000 rows; `check` then looks at the page. The page must
 * answer a click afterwards: the refresh button `refresh` (in `scope`) sends `op` again and the
 * page draws its reply.
 */
async function oversized(ctx, { path, menus, perms: granted = [], ops, person, records, rows = ROWS }) {
  if (records) await ctx.fixture.setRecords(records)
  await ctx.fixture.switches({ ...(menus ? { menus } : {}), perms: granted, ...(person ? { person } : {}), oversize: Object.fromEntries(ops.map((op) => [op, rows])) })
  const after = Date.now()
  const opened = await openSignedIn(ctx, path)
  return { ...opened, after }
}

/** Clicks `button` and waits until the page has sent `op` again and drawn at most `max` rows. The
 * server answers as asked this time: the click shows that the page still answers. */
async function answersClick(ctx, page, { button, op, scope, max }) {
  await ctx.fixture.switches({ oversize: { [op]: 0 } })
  const after = Date.now()
  await page.locator(button).first().click()
  await ctx.fixture.request(op, { after, timeout: 30000 })
  await waitFor(async () => !(await page.locator(`${scope} .el-loading-mask:visible`).count()), { timeout: 30000, what: 'the page to draw the reply again' })
  const drawn = await drawnRows(page, scope)
  assert.ok(drawn <= max, `${drawn} rows drawn after the click, ${max} asked for`)
}

/** A CRUD page whose page request is answered with 100,000 rows. */
function crudPage(name, { path, menus, op, perms: granted, person, records, scope = '.cl-crud', extraOps = [], expect }) {
  return {
    name: `reply size: ${name} draws no more than the page bound, says what it cut and answers a click`,
    // A reply of 100,000 rows, then a table of hundreds drawn.
    timeout: 150_000,
    async run(ctx) {
      const { page, after, logs } = await oversized(ctx, { path, menus, perms: granted, ops: [op, ...extraOps], person, records })
      await page.locator(`${scope} .el-table__row`).first().waitFor({ timeout: 90000 })
      await waitFor(async () => !(await page.locator(`${scope} .el-loading-mask:visible`).count()), { timeout: 30000, what: 'the rows drawn' })
      const size = await asked(ctx.fixture, op, after)
      assert.ok(size > 0 && size <= 100, `asked for ${size}`)
      const drawn = await drawnRows(page, scope)
      assert.ok(drawn > 0 && drawn <= PAGE_ROWS, `${drawn} rows drawn, ${PAGE_ROWS} at most`)
      await waitFor(() => logs.some((l) => l.includes('the rest is dropped')), { what: 'the log line of the dropped rows' })
      await messageShown(page, CUT, { timeout: 30000 })
      if (expect) await expect(page)
      await answersClick(ctx, page, { button: `${scope} button:has-text("刷新")`, op, scope, max: PAGE_ROWS })
    },
  }
}

/**
 * A page whose list (feeding a table or a tree) is answered with more rows than any list may hold:
 * the page says the reply is more than it can draw, draws none of it, and answers the click on
 * `button` by asking again (and saying so again).
 */
function listPage(name, { path, menus, op, perms: granted, button, scope }) {
  return {
    name: `reply size: ${name} refuses a list beyond what it can draw, clearly, and answers a click`,
    // Two replies of 200,001 rows (tens of megabytes) each.
    timeout: 180_000,
    async run(ctx) {
      const { page, after } = await oversized(ctx, { path, menus, perms: granted, ops: [op], rows: LIST_ROWS + 1 })
      await ctx.fixture.request(op, { after, timeout: 30000 })
      await messageShown(page, REFUSED, { timeout: 45000 })
      if (scope) assert.equal(await drawnRows(page, scope), 0)
      // The messages lie over the top of the page, the button perhaps too: as an operator, wait
      // until they have gone (one under the pointer would stay while the pointer is over it).
      await page.locator('.el-message').first().waitFor({ state: 'detached', timeout: 30000 })
      const again = Date.now()
      await page.locator(button).first().click()
      await ctx.fixture.request(op, { after: again, timeout: 30000 })
      await waitFor(async () => (await messagesShown(page)).filter((m) => m.text.includes(REFUSED)).length >= 2, { timeout: 45000, what: 'the message again' })
    },
  }
}

export const tests = [
  listPage('departments beside the users', {
    path: '/sys/user',
    menus: menu('/sys/user', 'modules/base/views/user/index.vue'),
    op: 'admin/base/sys/department/list',
    perms: perms('admin/base/sys/user', 'admin/base/sys/department'),
    button: '.dept-list__icon.is-refresh',
  }),
  listPage('menus', {
    path: '/sys/menu',
    menus: menu('/sys/menu', 'modules/base/views/menu/index.vue'),
    op: 'admin/base/sys/menu/list',
    perms: perms('admin/base/sys/menu'),
    button: '.cl-crud button:has-text("刷新")',
    scope: '.cl-crud',
  }),
  listPage('dictionary items', {
    path: '/dict/list',
    menus: menu('/dict/list', 'modules/dict/views/list.vue'),
    op: 'admin/dict/info/list',
    perms: perms('admin/dict/type', 'admin/dict/info'),
    button: '.cl-crud button:has-text("刷新")',
    scope: '.cl-crud',
  }),
  {
    name: 'reply size: dictionary types and file space categories list no more than the page bound, say what they cut and answer a click',
    timeout: 120_000,
    async run(ctx) {
      for (const [path, menus, op, granted] of [
        ['/dict/list', menu('/dict/list', 'modules/dict/views/list.vue'), 'admin/dict/type/page', perms('admin/dict/type', 'admin/dict/info')],
        ['/space/list', undefined, 'admin/space/type/page', perms('admin/space/type', 'admin/space/info')],
      ]) {
        const { page, after, context } = await oversized(ctx, { path, menus, perms: granted, ops: [op] })
        await page.locator('.cl-view-group__item').first().waitFor({ timeout: 30000 })
        await asked(ctx.fixture, op, after)
        await messageShown(page, CUT, { timeout: 30000 })
        const items = await page.locator('.cl-view-group__item').count()
        assert.ok(items > 0 && items <= PAGE_ROWS, `${path}: ${items} groups listed, ${PAGE_ROWS} at most`)
        const again = Date.now()
        await page.locator('.cl-view-group__icon.is-refresh').first().click()
        await ctx.fixture.request(op, { after: again, timeout: 30000 })
        await waitFor(async () => (await page.locator('.cl-view-group__item').count()) > 0, { timeout: 30000, what: 'the groups again' })
        assert.ok((await page.locator('.cl-view-group__item').count()) <= PAGE_ROWS)
        await context.close()
      }
    },
  },
  {
    name: 'reply size: the project texts keep every text of a page far larger than asked for and answer a click',
    async run(ctx) {
      const op = 'admin/project/text/textPage'
      const { page } = await oversized(ctx, { path: '/project/text/1?processName=官网', perms: PROJECT_PERMS, person: { name: 'admin' }, ops: [op] })
      await page.locator('.project-text .cl-table[data-texts="100000"] textarea').first().waitFor({ timeout: 45000 })
      const drawn = await drawnRows(page, '.project-text')
      assert.ok(drawn > 0 && drawn < 200, `${drawn} rows drawn of the 100000 held`)
      const again = Date.now()
      await page.locator('.project-text button:has-text("刷新")').first().click()
      await ctx.fixture.request(op, { after: again, timeout: 30000 })
      await page.locator('.project-text .cl-table[data-texts="100000"] textarea').first().waitFor({ timeout: 45000 })
    },
  },
  {
    name: 'reply size: the notification list shows no more than a page of cards and answers a click',
    async run(ctx) {
      const op = '/msg/admin/message/open/page'
      await ctx.fixture.switches({ oversize: { [op]: ROWS } })
      const { page } = await openConsole(ctx.browser, ctx.consoleUrl, { storage: { sys_info: systemEntry(ctx.fixture.url) }, path: '/msg/list' })
      ctx.track(page.context())
      const first = await ctx.fixture.request(op, { timeout: 30000 })
      await page.locator('.message-list__card').first().waitFor({ timeout: 30000 })
      const size = Number(JSON.parse(first.body._raw ?? JSON.stringify(first.body)).size ?? first.body.size)
      await waitFor(async () => !(await page.locator('.message-list .el-loading-mask:visible').count()), { timeout: 30000, what: 'the cards drawn' })
      // Each page adds at most its size; the list asks for more only as its end comes into view.
      const pages = (await ctx.fixture.requests(op)).length
      assert.ok((await page.locator('.message-list__card').count()) <= size * pages)
      const again = Date.now()
      await page.locator('.message-list__refresh').click()
      await ctx.fixture.request(op, { after: again, timeout: 30000 })
      await waitFor(async () => (await page.locator('.message-list__card').count()) > 0, { timeout: 30000, what: 'the cards again' })
    },
  },
  crudPage('users', {
    path: '/sys/user',
    menus: menu('/sys/user', 'modules/base/views/user/index.vue'),
    op: 'admin/base/sys/user/page',
    perms: perms('admin/base/sys/user', 'admin/base/sys/department'),
  }),
  crudPage('roles', { path: '/sys/role', menus: menu('/sys/role', 'modules/base/views/role.vue'), op: 'admin/base/sys/role/page', perms: perms('admin/base/sys/role') }),
  crudPage('parameters', { path: '/sys/param', menus: menu('/sys/param', 'modules/base/views/param/index.vue'), op: 'admin/base/sys/param/page', perms: perms('admin/base/sys/param') }),
  crudPage('request log', { path: '/sys/log', menus: menu('/sys/log', 'modules/base/views/log/index.vue'), op: 'admin/base/sys/log/page', perms: perms('admin/base/sys/log') }),
  crudPage('recycle bin', { path: '/sys/bin', menus: menu('/sys/bin', 'modules/recycle/views/data.vue'), op: 'admin/recycle/data/page', perms: perms('admin/recycle/data') }),
  crudPage('end users', { path: '/user/list', menus: menu('/user/list', 'modules/user/views/list.vue'), op: 'admin/user/info/page', perms: perms('admin/user/info') }),
  crudPage('demo', {
    path: '/demo/crud',
    menus: menu('/demo/crud', 'modules/demo/views/crud/index.vue'),
    op: 'admin/demo/goods/page',
    perms: perms('admin/demo/goods'),
    scope: '.demo-crud__section:first-child .cl-crud',
  }),
  crudPage('monitoring reports', {
    path: '/monitor/report',
    menus: menu('/monitor/report', 'modules/monitor/views/report/index.vue'),
    op: 'admin/monitor/report/page',
    perms: perms('admin/monitor/report'),
    // Short reports: a hundred thousand of the seeded ones (full of parameters) would be 170 MB.
    records: {
      'admin/monitor/report': [1, 2, 3].map((id) => ({
        id, platformType: 'h5', projectType: 'shop', env: 'production', userId: `uid-${id}`, deviceId: `dev-${id}`, logType: 'error',
        logLevel: 'error', action: 'click', pageUrl: 'https://shop.example.test/', createTime: '2026-01-01 08:00:00', updateTime: '2026-01-01 08:00:00',
      })),
    },
  }),
  crudPage('operation log', { path: '/monitor/list', op: 'admin/monitor/list/page', perms: perms('admin/monitor/list') }),
  crudPage('projects', { path: '/project/info', op: 'admin/project/info/listAll', perms: PROJECT_PERMS, person: { name: 'admin' } }),
  crudPage('JSON documents', { path: '/project/json', op: 'admin/project/json/page', perms: PROJECT_PERMS, person: { name: 'admin' } }),
  crudPage('JSON types', { path: '/project/jsonType', op: 'admin/project/jsonType/page', perms: PROJECT_PERMS, person: { name: 'admin' } }),
  crudPage('domain maps', { path: '/project/map', op: 'admin/project/map/page', perms: PROJECT_PERMS, person: { name: 'admin' } }),
  crudPage('messages', { path: '/message/info', op: 'admin/message/info/page', perms: perms('admin/message/info') }),
]
