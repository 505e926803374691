// The user page as an operator uses it: the department tree (add, drag order, delete with its
// three answers) and the users of the selected department (add with roles, edit, move).
import assert from 'node:assert/strict'
import { crudRows, fillForm, formDialog, messageShown, openForm, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'

const DEPTS = 'admin/base/sys/department'
const USERS = 'admin/base/sys/user'
const PERMS = [
  ...['add', 'update', 'delete'].map((p) => `base:sys:department:${p}`),
  ...['add', 'update', 'delete', 'info', 'page', 'move'].map((p) => `base:sys:user:${p}`),
]

/** The user page through the side menu's "用户列表", with the first department's users shown. */
const TIME = '2026-01-01 00:00:00'
const ROLES = [
  [1, '超级管理员'],
  [2, '开发'],
  [3, '运营'],
].map(([id, name]) => ({ id, name, label: null, remark: null, relevance: false, menuIdList: [], departmentIdList: [], createTime: TIME, updateTime: TIME }))

async function openUsers(ctx) {
  await ctx.fixture.switches({ perms: PERMS })
  await ctx.fixture.setRecords({ 'admin/base/sys/role': ROLES })
  const opened = await openSignedIn(ctx, '/sys/user')
  await opened.page.waitForSelector('.dept-list__node')
  await ctx.fixture.request(`${USERS}/page`)
  await crudRows(opened.page)
  return opened
}

const node = (page, name) => page.locator(`.dept-list .el-tree-node__content:has(.dept-list__name:text-is("${name}"))`).first()

/** The tree as nested [name, children] pairs, leaves as plain names: from the nested nodes of the
 * sort mode's tree, or from the flat rows of the virtualised tree (each indented by its level). */
const treeShape = (page) =>
  page.$eval('.dept-list .el-tree', (tree) => {
    const nameOf = (content) => content.querySelector('.dept-list__name').textContent.trim()
    const shaped = (nodes) => nodes.map((n) => (n.children.length ? [n.name, shaped(n.children)] : n.name))
    if (tree.classList.contains('el-tree--virtual') || tree.querySelector('.el-virtual-scrollbar, .el-tree-virtual-list')) {
      const roots = []
      const stack = []
      for (const content of tree.querySelectorAll('.el-tree-node__content')) {
        const level = Math.round(parseFloat(content.style.paddingLeft || '0') / 16)
        const node = { name: nameOf(content), children: [] }
        stack.length = level
        ;(level ? stack[level - 1].children : roots).push(node)
        stack.push(node)
      }
      return shaped(roots)
    }
    const walk = (el) =>
      [...el.querySelectorAll(':scope > .el-tree-node')].map((n) => {
        const kids = n.querySelector(':scope > .el-tree-node__children')
        return { name: nameOf(n.querySelector(':scope > .el-tree-node__content')), children: kids ? walk(kids) : [] }
      })
    return shaped(walk(tree))
  })

async function menuEntry(page, deptName, entry) {
  await node(page, deptName).click({ button: 'right' })
  const menu = page.locator('.cl-context-menu:visible')
  await menu.waitFor()
  const labels = (await menu.locator('.cl-context-menu__label').allTextContents()).map((t) => t.trim())
  if (entry) await menu.locator(`.cl-context-menu__label:text-is("${entry}")`).click()
  return labels
}

/** Waits for the message box, checks its text, then presses the button with `button` text (or Escape). */
async function answerBox(page, text, button) {
  const box = page.locator('.el-message-box:visible', { hasText: text })
  await box.waitFor()
  assert.equal((await box.locator('.el-message-box__message').textContent()).trim(), text)
  if (button === 'Escape') await page.keyboard.press('Escape')
  else await box.locator(`.el-message-box__btns button:has-text("${button}")`).click()
  await box.waitFor({ state: 'hidden' })
}

async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

export const tests = [
  {
    name: 'users: a department is added to the tree from its context menu',
    async run(ctx) {
      const { page } = await openUsers(ctx)
      // The first root is selected: the users of the whole tree, root first.
      const first = (await ctx.fixture.requests(`${USERS}/page`))[0]
      assert.deepEqual(first.body.departmentIds, [1, 2, 3, 4, 5])
      assert.equal((await page.locator('.cl-view-group__title').textContent()).trim(), '用户列表（总公司）')
      assert.equal((await menuEntry(page, '总公司')).includes('删除'), false)
      await page.locator('.cl-view-group__title').click()
      await page.locator('.cl-context-menu:visible').waitFor({ state: 'hidden' })

      await menuEntry(page, '研发部', '新增')
      const dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal(await dialog.locator('.el-form-item:has-text("上级部门") input').inputValue(), '研发部')
      await fillForm(dialog, { 部门名称: '测试组' })
      const added = await submitForm(dialog, { fixture: ctx.fixture, op: `${DEPTS}/add` })
      assert.deepEqual(added.body, { parentId: 2, name: '测试组', orderNum: 0 })
      await messageShown(page, '新增部门 “测试组” 成功')
      // Equal numbers keep the server's order: the new one follows 前端组.
      await waitFor(async () => JSON.stringify(await treeShape(page)).includes('["前端组","测试组","后端组"]'), { what: 'the new department in the tree' })
    },
  },
  {
    name: 'users: a department is edited from its context menu; a refused save keeps the form open',
    async run(ctx) {
      const { page } = await openUsers(ctx)
      await menuEntry(page, '前端组', '编辑')
      const dialog = formDialog(page)
      await dialog.waitFor()
      const input = (label) => dialog.locator(`.el-form-item:has(.el-form-item__label:text-is("${label}")) input`).first()
      assert.equal((await dialog.locator('.cl-dialog__title').textContent()).trim(), '编辑部门')
      assert.deepEqual(
        [await input('部门名称').inputValue(), await input('上级部门').inputValue(), await input('上级部门').isDisabled(), await input('排序').inputValue()],
        ['前端组', '研发部', true, '0'],
      )
      await fillForm(dialog, { 部门名称: '界面组', 排序: '2' })

      // Refused: the server's message, the form stays with what was typed.
      await ctx.fixture.switches({ fail: { [`${DEPTS}/update`]: { code: 1001, message: '部门名称重复' } } })
      await requestOf(ctx.fixture, `${DEPTS}/update`, () => dialog.locator('.el-dialog__footer button:has-text("保存")').click())
      await messageShown(page, '部门名称重复')
      assert.equal(await input('部门名称').inputValue(), '界面组')

      await ctx.fixture.switches({ fail: { [`${DEPTS}/update`]: null } })
      const updated = await submitForm(dialog, { fixture: ctx.fixture, op: `${DEPTS}/update` })
      assert.deepEqual(updated.body, { id: 3, parentId: 2, name: '界面组', orderNum: 2 })
      await messageShown(page, '部门 “界面组” 已更新')
      // Reloaded: the renamed department now follows 后端组 (order 1).
      await waitFor(async () => JSON.stringify(await treeShape(page)) === JSON.stringify([['总公司', [['研发部', ['后端组', '界面组']], '市场部']]]), {
        what: 'the edited department in the tree',
      })
    },
  },
  {
    name: 'users: the department tree is reordered by dragging and saved',
    async run(ctx) {
      const { page } = await openUsers(ctx)
      // Sort mode: 市场部 goes before 研发部; a root cannot be dragged.
      await page.click('.dept-list__icon.is-sort')
      await page.waitForSelector('.dept-list .el-tree-node[draggable="true"]')
      const target = node(page, '研发部')
      const box = await target.boundingBox()
      await node(page, '市场部').dragTo(target, { targetPosition: { x: box.width / 2, y: 2 } })
      await waitFor(async () => JSON.stringify(await treeShape(page)).startsWith('[["总公司",["市场部"'), { what: 'the dragged tree' })

      const save = requestOf(ctx.fixture, `${DEPTS}/order`, async () => {
        await page.click('.dept-list__sort button:has-text("确定")')
        await answerBox(page, '部门架构已发生改变，是否保存？', '确定')
      })
      const order = (await save).body
      assert.deepEqual(order, [
        { id: 1, parentId: null, orderNum: 0 },
        { id: 5, parentId: 1, orderNum: 1 },
        { id: 2, parentId: 1, orderNum: 2 },
        { id: 3, parentId: 2, orderNum: 3 },
        { id: 4, parentId: 2, orderNum: 4 },
      ])
      await messageShown(page, '更新排序成功')
      // Reloaded from the server, sort mode off.
      await page.waitForSelector('.dept-list__icon.is-sort')
      assert.deepEqual(await treeShape(page), [['总公司', ['市场部', ['研发部', ['前端组', '后端组']]]]])
    },
  },
  {
    name: 'users: a user with roles is added into a department and edited without the password',
    async run(ctx) {
      const { page } = await openUsers(ctx)
      const listed = await requestOf(ctx.fixture, `${USERS}/page`, () => node(page, '前端组').click())
      assert.deepEqual(listed.body.departmentIds, [3])
      await waitFor(async () => (await crudRows(page)).length === 1, { what: 'the users of 前端组' })

      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 姓名: '赵六', 昵称: '小赵', 用户名: 'zhaoliu', 密码: '12345' })
      await dialog.locator('.el-dialog__footer button:has-text("保存")').click()
      await dialog.locator('.el-form-item__error:has-text("密码长度在 6 到 16 个字符")').waitFor()
      await fillForm(dialog, { 密码: 'secret12', 角色: { choose: '开发' } })
      // The multiple select stays open: the second role is picked in the same list.
      await page.locator('.el-select-dropdown__item:visible:has-text("运营")').click()
      await dialog.locator('.el-form-item__label:text-is("备注")').click()
      const added = await submitForm(dialog, { fixture: ctx.fixture, op: `${USERS}/add` })
      assert.equal(added.body.departmentId, 3)
      assert.deepEqual(added.body.roleIdList, [2, 3])
      assert.equal(added.body.password, 'secret12')
      await waitFor(async () => (await crudRows(page)).some((r) => r.includes('zhaoliu') && r.includes('开发运营')), { what: 'the new user' })

      // Editing: the stored password never shows and an untouched one is not sent.
      const row = page.locator('.cl-crud .el-table__row:has-text("zhaoliu")')
      await row.locator('button:has-text("编辑")').click()
      const edit = formDialog(page)
      await edit.waitFor()
      await waitFor(async () => (await edit.locator('.el-form-item:has-text("用户名") input').inputValue()) === 'zhaoliu', { what: 'the loaded record' })
      assert.equal(await edit.locator('.el-form-item:has-text("密码") input').inputValue(), '')
      await fillForm(edit, { 备注: '前端' })
      const updated = await submitForm(edit, { fixture: ctx.fixture, op: `${USERS}/update` })
      assert.equal('password' in updated.body, false)
      assert.equal(updated.body.departmentId, 3)
      assert.equal(updated.body.remark, '前端')
    },
  },
  {
    name: 'users: users are moved to another department with the tool-row button',
    async run(ctx) {
      const { page } = await openUsers(ctx)
      await requestOf(ctx.fixture, `${USERS}/page`, () => node(page, '研发部').click())
      await waitFor(async () => (await crudRows(page)).length === 2, { what: 'the users of 研发部' })
      for (const name of ['zhangsan', 'lisi']) await page.locator(`.cl-crud .el-table__row:has-text("${name}") .el-checkbox`).first().click()
      await page.click('.sys-user__move')
      const move = formDialog(page)
      await move.waitFor()
      await move.locator('.cl-dept-select').click()
      await page.locator('.el-popper:visible .el-tree-node__content:has-text("市场部")').click()
      const moved = requestOf(ctx.fixture, `${USERS}/move`, async () => {
        await move.locator('.el-dialog__footer button:has-text("保存")').click()
        await answerBox(page, '转移到新部门，是否继续？', '确定')
      })
      const body = (await moved).body
      assert.equal(body.departmentId, 5)
      assert.deepEqual([...body.userIds].sort(), [2, 3])
      await messageShown(page, '转移成功')
      await move.waitFor({ state: 'hidden' })
      await waitFor(async () => (await crudRows(page)).length === 0, { what: 'an empty 研发部' })
    },
  },
  {
    name: 'users: a department is deleted keeping its users, and closing the question deletes nothing',
    async run(ctx) {
      const { page } = await openUsers(ctx)
      // Selected below the department that goes: the selection falls back to the first root.
      await requestOf(ctx.fixture, `${USERS}/page`, () => node(page, '后端组').click())

      await menuEntry(page, '市场部', '删除')
      await answerBox(page, '此操作将会删除 “市场部” 部门的所有用户，是否确认？', 'Escape')

      const removed = requestOf(ctx.fixture, `${DEPTS}/delete`, async () => {
        await menuEntry(page, '研发部', '删除')
        await answerBox(page, '此操作将会删除 “研发部” 部门的所有用户，是否确认？', '保留用户')
      })
      assert.deepEqual((await removed).body, { ids: [2], deleteUser: false })
      assert.equal((await ctx.fixture.requests(`${DEPTS}/delete`)).length, 1)
      const notice = page.locator('.el-message-box:visible')
      await notice.waitFor()
      assert.equal((await notice.locator('.el-message-box__title').textContent()).trim(), '删除成功')
      assert.equal((await notice.locator('.el-message-box__message').textContent()).trim(), '“研发部” 部门的用户已成功转移到 “总公司” 部门。')
      // While the notice is open, the tree and the table's title already show the department gone.
      assert.deepEqual(await treeShape(page), [['总公司', ['市场部']]])
      await waitFor(async () => (await page.locator('.cl-view-group__title').textContent()).trim() === '用户列表（总公司）', { what: 'the first root selected again' })
      assert.equal(await notice.isVisible(), true)
      await notice.locator('.el-message-box__btns button').first().click()
      await notice.waitFor({ state: 'hidden' })
      assert.deepEqual(await treeShape(page), [['总公司', ['市场部']]])
      const users = await ctx.fixture.records(USERS)
      assert.deepEqual(users.filter((u) => ['zhangsan', 'lisi'].includes(u.username)).map((u) => u.departmentId), [1, 1])
    },
  },
]
