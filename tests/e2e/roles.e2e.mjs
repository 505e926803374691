// Roles as an operator keeps them: a new role with function rights (a menu and, with it, its
// ancestors) and data rights (departments one by one, then a whole subtree with the switch on).
import assert from 'node:assert/strict'
import { crudRows, fillForm, openForm, submitForm } from './lib/harness.mjs'
import { checkState, formItem, openAdmin, treeNode } from './lib/system-pages.mjs'

const ROLE = 'admin/base/sys/role'

const DEPARTMENTS = [
  { id: 1, parentId: null, name: '总部', orderNum: 1 },
  { id: 2, parentId: 1, name: '研发', orderNum: 1 },
  { id: 3, parentId: 1, name: '运营', orderNum: 2 },
]

/** Opens the collapsed tree nodes on the way to a node. */
async function expand(scope, labels) {
  for (const label of labels) await treeNode(scope, label).locator('> .el-tree-node__content .el-tree-node__expand-icon').first().click()
}

const tick = (scope, label) => treeNode(scope, label).locator('> .el-tree-node__content .el-checkbox').first().click()

export const tests = [
  {
    name: 'creates a role with function and data rights',
    async run(ctx) {
      await ctx.fixture.setRecords({ 'admin/base/sys/department': DEPARTMENTS })
      const { page } = await openAdmin(ctx, '/sys/role')
      await crudRows(page)

      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '运维', 标识: 'ops' })
      const menus = formItem(dialog, '功能权限')
      await treeNode(menus, '系统管理').waitFor()
      await expand(menus, ['系统管理', '权限管理'])
      await tick(menus, '角色列表')

      const depts = formItem(dialog, '数据权限')
      await treeNode(depts, '研发').waitFor()
      // Switch untouched: each department by itself.
      await tick(depts, '研发')
      assert.deepEqual([await checkState(treeNode(depts, '研发')), await checkState(treeNode(depts, '总部'))], ['checked', 'none'])
      // Switch on: a department takes its subtree.
      await depts.locator('.el-switch').first().click()
      await tick(depts, '总部')
      assert.equal(await checkState(treeNode(depts, '运营')), 'checked')

      const add = await submitForm(dialog, { fixture: ctx.fixture, op: `${ROLE}/add` })
      assert.deepEqual(
        { name: add.body.name, label: add.body.label, relevance: add.body.relevance, menus: add.body.menuIdList, depts: [...add.body.departmentIdList].sort() },
        // The chosen menu and its permission entry, then its half-checked ancestors.
        { name: '运维', label: 'ops', relevance: 1, menus: [8, 9, 1, 2], depts: [1, 2, 3] },
      )
    },
  },
  {
    name: 'reopens a stored role with its menu checked and the ancestors half-checked',
    async run(ctx) {
      await ctx.fixture.setRecords({ [ROLE]: [{ id: 1, name: '运维', label: 'ops', relevance: false, menuIdList: [8, 9, 1, 2], departmentIdList: [] }] })
      const { page } = await openAdmin(ctx, '/sys/role')
      await crudRows(page)
      const dialog = await openForm(page, '编辑', { scope: '.cl-crud tr:has-text("运维")' })
      const menus = formItem(dialog, '功能权限')
      await treeNode(menus, '系统管理').waitFor()
      await expand(menus, ['系统管理', '权限管理'])
      await treeNode(menus, '角色列表').waitFor()
      assert.deepEqual(
        [await checkState(treeNode(menus, '角色列表')), await checkState(treeNode(menus, '权限管理')), await checkState(treeNode(menus, '系统管理'))],
        ['checked', 'half', 'half'],
      )
    },
  },
  {
    name: 'a role without departments sends an empty list',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/role')
      await crudRows(page)
      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '访客', 标识: 'guest' })
      const add = await submitForm(dialog, { fixture: ctx.fixture, op: `${ROLE}/add` })
      assert.deepEqual([add.body.departmentIdList, add.body.menuIdList], [[], []])
    },
  },
]
