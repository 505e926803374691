// The member picker as an operator uses it in a form (the demo's component form): users by
// department and by role, never the built-in administrator, chosen by a click and sent with the form.
import assert from 'node:assert/strict'
import { messageShown, waitFor } from './lib/harness.mjs'
import { checkState, formItem, openAdmin } from './lib/system-pages.mjs'
import { DEMO_MENUS } from './region.e2e.mjs'

const USERS = 'admin/base/sys/user'
const T = '2026-01-01 00:00:00'
const ROLES = [
  [1, '超级管理员'],
  [2, '开发'],
  [3, '运营'],
].map(([id, name]) => ({ id, name, label: null, remark: null, relevance: false, menuIdList: [], departmentIdList: [], createTime: T, updateTime: T }))

/** The demo form with its member picker, the picker's dialog and the field. */
async function openPicker(ctx) {
  await ctx.fixture.setRecords({ 'admin/base/sys/role': ROLES })
  const { page } = await openAdmin(ctx, '/demo/crud', { menus: DEMO_MENUS })
  const form = page.locator('.demo-crud-render')
  const field = formItem(form, '成员').locator('.cl-user-select')
  await field.waitFor()
  return { page, form, field, dialog: page.locator('.cl-user-select__dialog') }
}

/** The shown tab's tree as nested [name, children] pairs, users as plain names. */
const treeShape = (dialog) =>
  dialog.locator('.el-tab-pane:visible .el-tree').evaluate((tree) => {
    const walk = (el) =>
      [...el.querySelectorAll(':scope > .el-tree-node')].map((n) => {
        const name = n.querySelector(':scope > .el-tree-node__content .cl-user-select__node').textContent.trim()
        const kids = n.querySelector(':scope > .el-tree-node__children')
        return kids && kids.querySelector('.el-tree-node') ? [name, walk(kids)] : name
      })
    return walk(tree)
  })

/** A user's node under `group` (a department or role) in the shown tab. */
const userNode = (dialog, group, name) =>
  dialog
    .locator('.el-tab-pane:visible .el-tree-node')
    .filter({ has: dialog.page().locator(`> .el-tree-node__content .cl-user-select__node > span:text-is("${group}")`) })
    .locator('.el-tree-node')
    .filter({ has: dialog.page().locator(`> .el-tree-node__content .cl-user-select__node > span:text-is("${name}")`) })
    .first()

async function showTab(dialog, label) {
  await dialog.locator(`.el-tabs__item:has-text("${label}")`).click()
  await dialog.locator(`.el-tabs__item.is-active:has-text("${label}")`).waitFor()
}

async function save(page, form) {
  await form.locator('button:has-text("保存")').click()
  await messageShown(page, '保存成功')
  return JSON.parse(await form.locator('.demo-crud-render__sent').textContent())
}

export const tests = [
  {
    name: 'member picker: both tabs leave out the administrator; the checked users of the shown tab reach the form',
    async run(ctx) {
      const { page, form, field, dialog } = await openPicker(ctx)
      assert.equal((await field.textContent()).trim(), '请选择')
      const after = Date.now()
      await field.click()
      await dialog.locator('.el-tab-pane:visible .el-tree-node').first().waitFor()
      // Users, then departments, then roles.
      const asked = (await ctx.fixture.journal()).filter((e) => e.time >= after && /sys\/(user|department|role)\//.test(e.path))
      assert.deepEqual(asked.map((e) => e.path.replace(/.*\/sys\//, '')), ['user/page', 'department/list', 'role/list'])
      assert.deepEqual(asked[0].body, { size: 10000 })

      // 超级管理员 (id 1) sits in 总公司 with the role 超级管理员: offered in neither tab.
      assert.deepEqual(await treeShape(dialog), [['总公司', [['研发部', [['前端组', ['李四']], '后端组', '张三']], ['市场部', ['王五']]]]])
      await showTab(dialog, '按角色分组')
      assert.deepEqual(await treeShape(dialog), ['超级管理员', ['开发', ['张三', '李四']], ['运营', ['李四', '王五']]])

      // A click on a user's name toggles its check; the role nodes count for nothing.
      await userNode(dialog, '运营', '王五').locator('> .el-tree-node__content .cl-user-select__node').click()
      await userNode(dialog, '开发', '张三').locator('> .el-tree-node__content .cl-user-select__node').click()
      await dialog.locator('.el-dialog__footer button:has-text("确定")').click()
      await dialog.waitFor({ state: 'hidden' })
      await waitFor(async () => (await field.locator('.cl-user-select__avatar').count()) === 2, { what: 'two chosen users in the field' })
      assert.deepEqual((await save(page, form)).members, [2, 4])

      // Reopened: the chosen users are checked in both trees; the department tab's checks are sent.
      await field.click()
      await waitFor(async () => (await checkState(userNode(dialog, '开发', '张三'))) === 'checked', { what: 'the chosen users checked again' })
      assert.equal(await checkState(userNode(dialog, '运营', '王五')), 'checked')
      await showTab(dialog, '按部门分组')
      assert.deepEqual(
        [await checkState(userNode(dialog, '研发部', '张三')), await checkState(userNode(dialog, '市场部', '王五')), await checkState(userNode(dialog, '前端组', '李四'))],
        ['checked', 'checked', 'none'],
      )
      await userNode(dialog, '市场部', '王五').locator('> .el-tree-node__content .el-checkbox').click()
      await userNode(dialog, '前端组', '李四').locator('> .el-tree-node__content .el-checkbox').click()
      await dialog.locator('.el-dialog__footer button:has-text("确定")').click()
      await dialog.waitFor({ state: 'hidden' })
      assert.deepEqual((await save(page, form)).members, [3, 2])
    },
  },
  {
    name: 'member picker: nothing checked warns and stays, the search narrows the tree, the clear mark empties the field',
    async run(ctx) {
      const { page, form, field, dialog } = await openPicker(ctx)
      await field.click()
      await dialog.locator('.el-tab-pane:visible .el-tree-node').first().waitFor()
      await dialog.locator('.el-dialog__footer button:has-text("确定")').click()
      await messageShown(page, '请选择成员')
      assert.equal(await dialog.isVisible(), true)

      await dialog.locator('input[placeholder="搜索名称"]').fill('王')
      await waitFor(async () => (await dialog.locator('.el-tab-pane:visible .cl-user-select__node:visible').allTextContents()).map((s) => s.trim()).join() === '总公司,市场部,王五', {
        what: 'only 王五 and the departments above',
      })
      await userNode(dialog, '市场部', '王五').locator('> .el-tree-node__content .cl-user-select__node').click()
      await dialog.locator('.el-dialog__footer button:has-text("确定")').click()
      await dialog.waitFor({ state: 'hidden' })
      assert.deepEqual((await save(page, form)).members, [4])

      await field.hover()
      await field.locator('.cl-user-select__clear').click()
      await waitFor(async () => (await field.textContent()).trim() === '请选择', { what: 'the emptied field' })
      assert.equal(await dialog.isVisible(), false)
      await form.locator('button:has-text("保存")').click()
      await waitFor(async () => JSON.parse(await form.locator('.demo-crud-render__sent').textContent()).members === undefined, { what: 'the form sent without members' })
    },
  },
]
