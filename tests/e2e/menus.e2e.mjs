// The menu editor as an operator uses it: a new menu with its view file and icon shows in the side
// menu after the list reloads, a menu's route opens inside the console, and the sync copies chosen
// menus (with their ancestors) to other systems, reporting each system's outcome.
import assert from 'node:assert/strict'
import { crudRows, formDialog, messageShown, messagesShown, openForm, submitForm, waitFor } from './lib/harness.mjs'
import { ADMIN_PERMS, formItem, openAdmin, otherSystem, pickCascader, systemList, treeDropdown, treeNode } from './lib/system-pages.mjs'

const MENU = 'admin/base/sys/menu'

/** Clicks a row's cell text (opening a directory row of the lazy tree). */
async function openRow(page, name) {
  await page.locator('.cl-table .el-table__body-wrapper tr.el-table__row', { hasText: name }).first().locator('td').nth(1).click()
}

/** The table row showing `name` (the body rows, fixed columns included). */
const rowOf = (page, name) => page.locator('.cl-table .el-table__body-wrapper tr.el-table__row', { hasText: name }).first()

/** Picks the labels in the open dropdown of the tree select of `item`. */
async function pickTree(page, item, labels) {
  await item.locator('.el-select__wrapper').first().click()
  const drop = treeDropdown(page)
  await drop.waitFor()
  for (const label of labels) await treeNode(drop, label).locator('> .el-tree-node__content').first().click()
  return drop
}

export const tests = [
  {
    name: 'a new menu with a view file and icon shows in the side menu after the reload',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/menu')
      assert.deepEqual((await crudRows(page)).map((r) => r[1]), ['系统管理', '用户管理'])

      const dialog = await openForm(page, '新增')
      await formItem(dialog, '节点类型').locator('label:has-text("菜单")').click()
      await formItem(dialog, '节点名称').locator('input').fill('回收站副本')
      // A menu's parent is a directory; the choice tree offers directories only.
      const drop = await pickTree(page, formItem(dialog, '上级节点'), ['数据管理'])
      assert.equal(await treeNode(drop, '菜单列表').count(), 0)
      await formItem(dialog, '节点路由').locator('input').fill('/sys/bin')
      await pickCascader(page, formItem(dialog, '文件路径'), ['recycle', 'views', 'data.vue'])
      await formItem(dialog, '图标').locator('.el-select__wrapper').click()
      await page.locator('.cl-menu-icon__popper .el-select-dropdown__item[title="icon-delete"]').click()
      assert.equal(await formItem(dialog, '图标').locator('.cl-menu-icon__current').count(), 1)

      const after = Date.now()
      const add = await submitForm(dialog, { fixture: ctx.fixture, op: `${MENU}/add` })
      assert.deepEqual(
        { type: add.body.type, name: add.body.name, parentId: add.body.parentId, router: add.body.router, viewPath: add.body.viewPath, icon: add.body.icon },
        { type: 1, name: '回收站副本', parentId: 10, router: '/sys/bin', viewPath: 'modules/recycle/views/data.vue', icon: 'icon-delete' },
      )
      assert.equal('perms' in add.body, false, 'a menu sends no permission strings')
      // The list reload fetches the user's menus again: the new one is in the side menu.
      await ctx.fixture.request('admin/base/comm/permmenu', { after })
      const entry = page.locator('.b-menu .el-menu-item:has-text("回收站副本")')
      if (!(await entry.isVisible())) await page.locator('.b-menu .el-sub-menu__title:has-text("数据管理")').click()
      await entry.waitFor()
    },
  },
  {
    name: 'the name\'s message shows only once the name was touched or the form submitted',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/menu')
      await crudRows(page)
      const dialog = await openForm(page, '新增')
      const name = formItem(dialog, '节点名称')
      const message = name.locator('.el-form-item__error')
      // The name has the focus; choosing the type leaves it untouched and shows no message.
      await waitFor(async () => (await name.locator('input').evaluate((i) => i === document.activeElement)), { what: 'the focus on the name' })
      await formItem(dialog, '节点类型').locator('label:has-text("菜单")').click()
      await formItem(dialog, '节点路由').waitFor()
      await formItem(dialog, '节点类型').locator('label:has-text("目录")').click()
      await formItem(dialog, '节点路由').waitFor({ state: 'detached' })
      assert.equal(await message.count(), 0, 'no message before the name is touched')

      // Typed and cleared: the message shows.
      await name.locator('input').fill('x')
      await name.locator('input').fill('')
      await message.waitFor()
      assert.equal((await message.textContent()).trim(), '节点名称不能为空')
      await name.locator('input').fill('新目录')
      await message.waitFor({ state: 'detached' })

      // A fresh form submitted empty shows it too.
      await dialog.locator('.cl-dialog__control.is-close').click()
      await dialog.waitFor({ state: 'hidden' })
      const again = await openForm(page, '新增')
      await again.locator('.cl-form__footer button:has-text("保存")').click()
      await formItem(again, '节点名称').locator('.el-form-item__error:has-text("节点名称不能为空")').waitFor()
    },
  },
  {
    name: 'a root record goes with a null parent',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/menu')
      await crudRows(page)
      const dialog = await openForm(page, '新增')
      await formItem(dialog, '节点名称').locator('input').fill('新目录')
      const root = await submitForm(dialog, { fixture: ctx.fixture, op: `${MENU}/add` })
      assert.equal(root.body.parentId, null)
      assert.equal(root.body.type, 0)
    },
  },
  {
    name: 'the row button of a menu starts a permission entry with strings of the catalogue',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/menu')
      await crudRows(page)
      await openRow(page, '系统管理')
      await openRow(page, '权限管理')
      await rowOf(page, '角色列表').locator('button:has-text("新增")').first().click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal((await formItem(dialog, '节点类型').locator('.el-radio.is-checked').textContent()).trim(), '权限')
      await formItem(dialog, '节点名称').locator('input').fill('查看角色')
      await pickCascader(page, formItem(dialog, '权限'), ['base', 'sys', 'role', 'info'])
      await page.keyboard.press('Escape')
      const perm = await submitForm(dialog, { fixture: ctx.fixture, op: `${MENU}/add` })
      assert.deepEqual({ type: perm.body.type, parentId: perm.body.parentId, perms: perm.body.perms }, { type: 2, parentId: 8, perms: 'base:sys:role:info' })
    },
  },
  {
    name: 'a menu route opens inside the console; a permission row offers no entries below it',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/menu')
      await crudRows(page)
      await openRow(page, '系统管理')
      await openRow(page, '权限管理')
      await openRow(page, '菜单列表')
      // A permission row: no "新增" button, no switch, and its context menu has no "新增" or "权限".
      const perm = rowOf(page, '查询')
      await perm.waitFor()
      assert.equal(await perm.locator('button:has-text("新增")').count(), 0)
      assert.equal(await perm.locator('.cl-switch').count(), 0)
      await perm.locator('td').nth(1).click({ button: 'right' })
      const menu = page.locator('.cl-context-menu:visible').last()
      await menu.waitFor()
      const entries = (await menu.locator('.cl-context-menu__label').allTextContents()).map((s) => s.trim())
      assert.deepEqual(entries, ['编辑', '删除'])
      await page.locator('.cl-crud').first().click({ position: { x: 3, y: 3 } })
      await menu.waitFor({ state: 'hidden' })

      await page.locator('.cl-table .menu-route:has-text("/sys/role")').first().click()
      await page.waitForURL(/\/sys\/role$/)
      await waitFor(async () => (await crudRows(page)).some((r) => r.includes('name-1')), { what: 'the role rows' })
    },
  },
  {
    name: 'sync: two menus to two systems, one refusing the key; nothing chosen warns twice and sends nothing',
    async run(ctx) {
      const good = await otherSystem(2, '系统甲')
      const wrongKey = await otherSystem(3, '系统乙', { syncKey: 'ffffffffffffffffffffffffffffffff' })
      try {
        const { page } = await openAdmin(ctx, '/sys/menu', { systems: systemList(ctx.fixture, [good.entry, wrongKey.entry]) })
        await crudRows(page)
        await page.click('.menu-exp')
        const dialog = formDialog(page)
        await dialog.waitFor()
        assert.equal((await dialog.locator('.cl-dialog__title').textContent()).trim(), '同步')

        // Nothing chosen: both warnings, no export.
        await dialog.locator('.el-dialog__footer button:has-text("同步")').click()
        await messageShown(page, '请先选择要同步的菜单')
        await messageShown(page, '请先选择要同步的平台')
        assert.equal((await ctx.fixture.requests(`${MENU}/export`)).length, 0)

        // Two menus of the second and third level: "角色列表" and "新增" below "菜单列表".
        await pickTree(page, formItem(dialog, '选择菜单'), [])
        const menuDrop = treeDropdown(page)
        for (const name of ['系统管理', '权限管理', '菜单列表']) {
          await treeNode(menuDrop, name).locator('> .el-tree-node__content .el-tree-node__expand-icon').first().click()
        }
        await treeNode(menuDrop, '角色列表').locator('> .el-tree-node__content .el-checkbox').first().click()
        await treeNode(menuDrop, '新增').locator('> .el-tree-node__content .el-checkbox').first().click()
        await page.keyboard.press('Escape')
        await pickTree(page, formItem(dialog, '平台选择'), ['系统甲', '系统乙'])
        await page.keyboard.press('Escape')

        const after = Date.now()
        await dialog.locator('.el-dialog__footer button:has-text("同步")').click()
        const exp = await ctx.fixture.request(`${MENU}/export`, { after })
        // The chosen menus, then their ancestors.
        assert.deepEqual(exp.body.ids, [4, 8, 9, 1, 2, 3])
        await messageShown(page, '同步成功')
        await messageShown(page, '系统乙 apiKeys 不正确')
        await dialog.waitFor({ state: 'hidden' })

        const imported = (await good.journal()).filter((e) => e.path.endsWith('/menu/import'))
        assert.equal(imported.length, 1)
        assert.deepEqual(imported[0].body.menus.map((m) => m.id), [1, 2, 3, 4, 8, 9])
        assert.equal(imported[0].authorization, null, 'the import carries no sign-in token')
        const refused = (await wrongKey.journal()).filter((e) => e.path.endsWith('/menu/import'))
        assert.deepEqual(refused[0].body, imported[0].body)
        assert.ok((await good.records(MENU)).some((m) => m.id === 9))
      } finally {
        await good.stop()
        await wrongKey.stop()
      }
    },
  },
  {
    name: 'sync: a system without a reply and one answering no JSON keep the form open',
    async run(ctx) {
      const notJson = await otherSystem(4, '系统丙', { fail: { 'admin/base/sys/menu/import': 'not-json' } })
      const gone = await otherSystem(5, '系统丁')
      await gone.stop()
      try {
        const { page } = await openAdmin(ctx, '/sys/menu', { systems: systemList(ctx.fixture, [notJson.entry, gone.entry]) })
        await crudRows(page)
        await page.click('.menu-exp')
        const dialog = formDialog(page)
        await dialog.waitFor()
        const drop = await pickTree(page, formItem(dialog, '选择菜单'), [])
        await treeNode(drop, '用户管理').locator('> .el-tree-node__content .el-checkbox').first().click()
        await page.keyboard.press('Escape')
        await pickTree(page, formItem(dialog, '平台选择'), ['系统丙', '系统丁'])
        await page.keyboard.press('Escape')
        await dialog.locator('.el-dialog__footer button:has-text("同步")').click()
        await messageShown(page, '系统丙 同步失败')
        await messageShown(page, '系统丁 同步失败')
        await waitFor(async () => !(await dialog.locator('.el-dialog__footer .el-button.is-loading').count()), { what: 'the form to end saving' })
        assert.ok(await dialog.isVisible(), 'the form stays open')
        assert.equal((await messagesShown(page)).filter((m) => m.text.includes('同步成功')).length, 0)
        assert.equal((await notJson.journal()).filter((e) => e.path.endsWith('/menu/import')).length, 1)
      } finally {
        await notJson.stop()
      }
    },
  },
  {
    name: 'sync: the button needs the export right',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/menu', { perms: ADMIN_PERMS.filter((p) => p !== 'base:sys:menu:export') })
      await crudRows(page)
      assert.equal(await page.locator('.menu-exp').count(), 1)
      assert.equal(await page.locator('.menu-exp').isVisible(), false)
    },
  },
]
