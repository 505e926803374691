// Data an operator legitimately has is drawn, not hidden or refused: thousands and tens of
// thousands of departments, menus and dictionary items (seeded by the fixture's `seed` switch), a
// project page whose articles come as rows of their own, a permission list of several megabytes,
// and a project stored without languages.
import assert from 'node:assert/strict'
import { crudRows, formDialog, menuPage, messagesShown, openSignedIn, preloadHidden, waitFor } from './lib/harness.mjs'
import { PROJECT_PERMS } from '../fixture-server/families/project.mjs'
import { LARGE_DEPTS, LARGE_DICT_ITEMS, LARGE_MENUS } from '../fixture-server/large-seed.mjs'

const SIZES = [6000, 50000]
const TOO_MANY = '返回的数据过多'

const perms = (...namespaces) =>
  namespaces.flatMap((ns) => ['page', 'list', 'info', 'add', 'update', 'delete'].map((op) => `${ns.replace(/^admin\//, '').replaceAll('/', ':')}:${op}`))

/** No message of the page said that the reply was more than it draws. */
async function nothingRefused(page) {
  const said = (await messagesShown(page)).filter((m) => m.text.includes(TOO_MANY))
  assert.deepEqual(said.map((m) => m.text), [])
}

/** The names of the drawn body rows of the CRUD table, with "  " per tree level. */
const rowNames = (page, column = 1) =>
  page.$$eval(
    '.cl-crud .el-table__body-wrapper tr.el-table__row',
    (rows, column) =>
      rows.filter((tr) => tr.offsetParent !== null).map((tr) => {
        const level = Number((tr.className.match(/el-table__row--level-(\d+)/) ?? [])[1] ?? 0)
        return '  '.repeat(level) + tr.querySelectorAll('td .cell')[column].textContent.trim()
      }),
    column,
  )

/** Opens the table row `name` by a click on its cell, and waits until `count` rows are drawn. */
async function openRow(page, name, count) {
  await page.locator(`.cl-crud .el-table__body-wrapper .el-table__row:has(td .cell:text-is("${name}")) td`).nth(1).dispatchEvent('click')
  await waitFor(async () => (await rowNames(page)).length === count, { timeout: 30000, what: `the children of ${name}` })
}

const ROOTS = Array.from({ length: 10 }, (_, i) => i + 1)

const users = (n) => ({
  name: `large lists: the users page draws ${n} departments as a tree and lists the first one's users`,
  timeout: 180_000,
  async run(ctx) {
    await ctx.fixture.switches({
      seed: { [LARGE_DEPTS]: n },
      menus: [menuPage(1, '用户', '/sys/user', 'modules/base/views/user/index.vue')],
      perms: perms('admin/base/sys/user', 'admin/base/sys/department'),
    })
    const after = Date.now()
    const { page } = await openSignedIn(ctx, '/sys/user')
    await page.locator('.dept-list__node[data-id="1"]').waitFor({ timeout: 60000 })
    // The users of department 1 and every department below it are asked for and drawn.
    const listed = await ctx.fixture.request('admin/base/sys/user/page', { after, timeout: 60000 })
    const below = 1 + 10 + 100 + 1000 + (n > 11110 ? 10000 : 0)
    assert.equal(listed.body.departmentIds.length, below)
    await crudRows(page)
    // Only what is in view is drawn; the tree opens fully all the same: the last department (in
    // the tree's order: the last child of the last child ... of the last top department) is
    // reached by scrolling to the end, and a click on it lists its users.
    assert.ok((await page.locator('.dept-list__node').count()) < 200)
    let last = 10
    while (10 + (last - 1) * 10 + 1 <= n) last = Math.min(10 + (last - 1) * 10 + 10, n)
    await page.locator('.dept-list .el-tree-virtual-list').evaluate((el) => (el.scrollTop = el.scrollHeight))
    await page.locator(`.dept-list__node[data-id="${last}"]`).waitFor({ timeout: 30000 })
    const again = Date.now()
    await page.locator(`.dept-list__node[data-id="${last}"]`).click()
    const deep = await ctx.fixture.request('admin/base/sys/user/page', { after: again, timeout: 30000 })
    assert.deepEqual(deep.body.departmentIds, [last])
    await nothingRefused(page)
  },
})

const menus = (n) => ({
  name: `large lists: the menu page draws ${n} menus as a tree opened row by row`,
  timeout: 180_000,
  async run(ctx) {
    await ctx.fixture.switches({
      seed: { [LARGE_MENUS]: n },
      menus: [menuPage(1, '菜单', '/sys/menu', 'modules/base/views/menu/index.vue')],
      perms: perms('admin/base/sys/menu'),
    })
    const after = Date.now()
    const { page } = await openSignedIn(ctx, '/sys/menu')
    await ctx.fixture.request('admin/base/sys/menu/list', { after, timeout: 60000 })
    await waitFor(async () => (await rowNames(page)).length === 10, { timeout: 60000, what: 'the ten top menus' })
    assert.deepEqual(await rowNames(page), ROOTS.map((i) => `菜单 ${i}`))
    await openRow(page, '菜单 1', 20)
    assert.deepEqual((await rowNames(page)).slice(1, 3), ['  菜单 11', '  菜单 12'])
    await nothingRefused(page)
  },
})

const dictItems = (n) => ({
  name: `large lists: the dictionary page draws ${n} items of one type as a tree opened row by row`,
  timeout: 180_000,
  async run(ctx) {
    await ctx.fixture.switches({
      seed: { [LARGE_DICT_ITEMS]: n },
      menus: [menuPage(1, '字典', '/dict/list', 'modules/dict/views/list.vue')],
      perms: perms('admin/dict/type', 'admin/dict/info'),
    })
    const { page } = await openSignedIn(ctx, '/dict/list')
    await page.locator('.cl-view-group__item:has-text("职业 - occupation")').click()
    await waitFor(async () => (await rowNames(page)).includes('条目 1'), { timeout: 60000, what: 'the items of the large type' })
    // Highest orderNum first, as the page asks for.
    assert.deepEqual(await rowNames(page), ROOTS.map((i) => `条目 ${11 - i}`))
    await openRow(page, '条目 1', 20)
    await nothingRefused(page)
  },
})

export const tests = [
  ...SIZES.flatMap((n) => [users(n), menus(n), dictItems(n)]),
  {
    name: 'large lists: a project page whose articles come as rows of their own draws every project and article, silently',
    async run(ctx) {
      const TIME = '2026-01-01 00:00:00'
      const projects = Array.from({ length: 20 }, (_, i) => ({
        id: i + 1, name: `项目 ${i + 1}`, type: 'web', identifier: `p${i + 1}`, supportedLanguages: ['zhCN'], description: '', cmd: null,
        createTime: `2026-01-01 00:00:${String(i).padStart(2, '0')}`, updateTime: TIME,
      }))
      const articles = projects.map((p) => ({ id: p.id, parentId: p.id, name: `article_${p.id}`, description: '文章', supportedLanguages: ['zhCN'], content: '', createTime: TIME, updateTime: TIME }))
      await ctx.fixture.setRecords({ 'admin/project/info': projects, 'admin/project/article': articles })
      await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS, project: { articlesAsRows: true } })
      const after = Date.now()
      const { page } = await openSignedIn(ctx, '/project/info')
      const asked = await ctx.fixture.request('admin/project/info/listAll', { after, timeout: 30000 })
      assert.equal(asked.body.size, 20)
      await waitFor(async () => (await rowNames(page, 2)).length === 40, { timeout: 30000, what: 'forty rows' })
      const names = await rowNames(page, 2)
      assert.equal(names.filter((s) => s.startsWith('article_')).length, 20)
      await nothingRefused(page)
    },
  },
  {
    name: 'large lists: a permission list of 6 MB does not fit local storage, and the console starts with it in memory',
    async run(ctx) {
      const granted = Array.from({ length: 100000 }, (_, i) => `large:permission:${String(i).padStart(45, '0')}`)
      assert.ok(JSON.stringify(granted).length > 6e6)
      await ctx.fixture.switches({
        menus: [menuPage(1, '用户', '/sys/user', 'modules/base/views/user/index.vue')],
        perms: [...perms('admin/base/sys/user', 'admin/base/sys/department'), ...granted],
      })
      const { page, logs } = await openSignedIn(ctx, '/sys/user')
      await preloadHidden(page)
      // The page the operator asked for, with what the permissions grant (its add button).
      await page.locator('.dept-list__node').first().waitFor({ timeout: 30000 })
      await page.locator('.cl-crud button:has-text("新增")').first().waitFor({ timeout: 30000 })
      await waitFor(() => logs.some((l) => l.includes('"base.menuPerms"') && l.includes('not kept')), { what: 'the log line of the skipped write' })
      assert.equal(await page.evaluate(() => localStorage.getItem('base.menuPerms')), null)
    },
  },
  {
    name: 'large lists: a project stored without languages (null) takes ticked languages and saves them',
    async run(ctx) {
      const TIME = '2026-01-01 00:00:00'
      const project = { id: 7, name: '无语言', type: 'web', identifier: 'bare', supportedLanguages: null, description: '', cmd: null, createTime: TIME, updateTime: TIME }
      await ctx.fixture.setRecords({ 'admin/project/info': [project], 'admin/project/article': [] })
      await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
      const { page } = await openSignedIn(ctx, '/project/info')
      const row = page.locator('.cl-crud .el-table__row', { has: page.locator('td .cell:text-is("无语言")') })
      await row.locator('button').filter({ hasText: /^编辑$/ }).click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      const english = dialog.locator('.el-form-item:has-text("支持的语言") .el-checkbox:has-text("英语")')
      await english.click()
      await waitFor(async () => (await english.getAttribute('class')).includes('is-checked'), { what: 'the box ticked' })
      const after = Date.now()
      await dialog.locator('button:has-text("保存")').click()
      const saved = await ctx.fixture.request('admin/project/info/update', { after, timeout: 30000 })
      assert.deepEqual(saved.body.supportedLanguages, ['enUS'])
      const stored = (await ctx.fixture.records('admin/project/info')).find((p) => p.id === 7)
      assert.deepEqual(stored.supportedLanguages, ['enUS'])
    },
  },
]
