// The dictionary page as an operator uses it: the types, the chosen type's items as a tree, items
// added (below another one, with a file from the file space), and their labels in another page.
import assert from 'node:assert/strict'
import { crudRows, fillForm, formDialog, openForm, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'

const ITEMS = 'admin/dict/info'
const PERMS = ['add', 'update', 'delete', 'info', 'list', 'page'].flatMap((p) => [`dict:info:${p}`, `dict:type:${p}`])

const menus = () => [
  { id: 1, parentId: null, name: '系统管理', router: '/sys', type: 0, orderNum: 1, isShow: true },
  { id: 2, parentId: 1, name: '字典管理', router: '/dict/list', type: 1, orderNum: 1, isShow: true, keepAlive: true, viewPath: 'modules/dict/views/list.vue' },
  { id: 3, parentId: 1, name: '监控日志', router: '/monitor/report', type: 1, orderNum: 2, isShow: true, keepAlive: true, viewPath: 'modules/monitor/views/report/index.vue' },
]

async function openDicts(ctx) {
  await ctx.fixture.switches({ menus: menus(), perms: PERMS })
  const opened = await openSignedIn(ctx, '/dict/list')
  await ctx.fixture.request(`${ITEMS}/list`)
  await crudRows(opened.page)
  return opened
}

/** The rows' names with their tree depth ("  " per level), as the table draws them. */
const itemNames = (page) =>
  page.$$eval('.cl-crud .el-table__body-wrapper tr.el-table__row', (rows) =>
    rows.filter((tr) => tr.offsetParent !== null).map((tr) => {
      const level = Number((tr.className.match(/el-table__row--level-(\d+)/) ?? [])[1] ?? 0)
      return '  '.repeat(level) + tr.querySelectorAll('td .cell')[1].textContent.trim()
    }),
  )

async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

export const tests = [
  {
    name: 'dicts: the first type is chosen, its items shown as a tree, and the store refreshed after every load',
    async run(ctx) {
      const { page } = await openDicts(ctx)
      const types = (await page.locator('.cl-view-group__item').allTextContents()).map((t) => t.trim())
      assert.deepEqual(types.slice(0, 2), ['项目类型 - itemType', '语言 - language'])
      assert.equal((await page.locator('.cl-view-group__title').textContent()).trim(), '字典列表（项目类型）')

      const first = await ctx.fixture.request(`${ITEMS}/list`)
      assert.deepEqual(first.body, { page: 1, size: 20, typeId: 1, order: 'orderNum', sort: 'desc' })
      const data = await ctx.fixture.request(`${ITEMS}/data`, { after: first.time })
      assert.deepEqual(data.body, { types: ['itemType'] })

      // 应用 holds two items; opening it shows them by orderNum, highest first.
      assert.deepEqual(await itemNames(page), ['网站', '应用', '后台'])
      // A click on the row opens it (the fixed columns lie over the narrow table's middle).
      await page.locator('.cl-crud .el-table__body-wrapper .el-table__row:has-text("应用") td').nth(1).dispatchEvent('click')
      await waitFor(async () => (await itemNames(page)).length === 5, { what: 'the children of 应用' })
      assert.deepEqual(await itemNames(page), ['网站', '应用', '  桌面', '  小程序', '后台'])

      // Another type: its own items, and the store refreshed for that type.
      const other = await requestOf(ctx.fixture, `${ITEMS}/list`, () => page.locator('.cl-view-group__item:has-text("语言 - language")').click())
      assert.equal(other.body.typeId, 2)
      const again = await ctx.fixture.request(`${ITEMS}/data`, { after: other.time })
      assert.deepEqual(again.body, { types: ['language'] })
      // Other families add their languages to this type too; these three keep their order.
      const ours = ['日语', '繁体中文', '英语']
      await waitFor(async () => JSON.stringify((await itemNames(page)).filter((n) => ours.includes(n))) === JSON.stringify(ours), { what: 'the languages' })
    },
  },
  {
    name: "dicts: items are added (one below another, one valued with a file) and their labels show in another page's tags",
    async run(ctx) {
      const { page } = await openDicts(ctx)

      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '商城', 值: 'shop' })
      const added = await submitForm(dialog, { fixture: ctx.fixture, op: `${ITEMS}/add` })
      assert.equal(added.body.typeId, 1)
      assert.equal(added.body.name, '商城')
      assert.equal(added.body.value, 'shop')
      assert.equal(added.body.orderNum, 1)
      await waitFor(async () => (await itemNames(page)).includes('商城'), { what: 'the new item' })

      // "新增" on a row: a child of that row.
      await page.locator('.cl-crud .el-table__row:has-text("商城") .cl-table__op button:has-text("新增")').click()
      const child = formDialog(page)
      await child.waitFor()
      assert.equal((await child.locator('.el-form-item:has-text("上级节点") .el-select').innerText()).trim(), '商城')
      await fillForm(child, { 名称: '合同' })
      // The value comes from the file space.
      await child.locator('.dict-list__file button').click()
      const space = page.locator('.cl-upload-space__dialog:visible')
      await space.waitFor()
      // A click on the tile itself (the file's own face may preview it).
      await space.locator('.cl-upload-space-inner__file').first().dispatchEvent('click')
      await space.locator('.cl-upload-space-inner__file.is-selected').waitFor()
      await space.locator('.cl-upload-space__choose').click()
      await space.waitFor({ state: 'hidden' })
      const value = await child.locator('.el-form-item:has-text("值") textarea').inputValue()
      assert.notEqual(value, '')
      const sub = await submitForm(child, { fixture: ctx.fixture, op: `${ITEMS}/add` })
      const shop = (await ctx.fixture.records(ITEMS)).find((r) => r.name === '商城')
      assert.equal(sub.body.parentId, shop.id)
      assert.equal(sub.body.value, value)

      // The report page shows the project type "shop" with the new label.
      await page.click('.b-menu >> text=监控日志')
      await waitFor(async () => (await page.locator('.cl-crud .el-tag:has-text("商城")').count()) > 0, { what: 'the label 商城 in the report tags' })
    },
  },
  {
    name: 'dicts: every item with children opens, and the item form offers nested items as parents and names a nested parent',
    async run(ctx) {
      const { page } = await openDicts(ctx)
      // A third level: 小游戏 below 小程序 below 应用.
      const seeded = await ctx.fixture.records(ITEMS)
      await ctx.fixture.setRecords({ [ITEMS]: [...seeded, { id: 60, typeId: 1, name: '小游戏', value: 'game', orderNum: 1, parentId: 3 }] })
      await requestOf(ctx.fixture, `${ITEMS}/list`, () => page.locator('.cl-crud .cl-row button:has-text("刷新")').click())

      const open = async (name, count) => {
        await page.locator(`.cl-crud .el-table__body-wrapper .el-table__row:has-text("${name}") td`).nth(1).dispatchEvent('click')
        await waitFor(async () => (await itemNames(page)).length === count, { what: `the children of ${name}` })
      }
      await open('应用', 5)
      await open('小程序', 6)
      assert.deepEqual(await itemNames(page), ['网站', '应用', '  桌面', '  小程序', '    小游戏', '后台'])

      await page.locator('.cl-crud .el-table__row:has-text("小游戏") .cl-table__op button:has-text("编辑")').click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      const parent = dialog.locator('.el-form-item:has-text("上级节点") .el-select')
      await waitFor(async () => (await parent.innerText()).trim() === '小程序', { what: 'the parent shown by its name' })

      // Every item is offered, nested ones included; the edited one cannot be its own parent.
      await parent.click()
      const tree = page.locator('.el-tree-select__popper:visible .el-tree')
      await tree.waitFor()
      const nodes = await tree.locator('.el-tree-node__content').evaluateAll((list) =>
        list.map((n) => [n.textContent.trim(), n.parentElement.classList.contains('is-disabled') || !!n.querySelector('.is-disabled')]),
      )
      assert.deepEqual(nodes.map((n) => n[0]), ['网站', '应用', '桌面', '小程序', '小游戏', '后台'])
      assert.deepEqual(nodes.filter((n) => n[1]).map((n) => n[0]), ['小游戏'])
    },
  },
]

