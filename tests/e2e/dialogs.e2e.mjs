// The add and edit dialogs of the administration pages at 1280 x 720, measured as drawn: nothing
// in a dialog reaches past its sides, so no dialog scrolls sideways.
import assert from 'node:assert/strict'
import { formDialog, menuPage, openSignedIn, waitFor } from './lib/harness.mjs'

const OPS = ['add', 'update', 'delete', 'info', 'list', 'page']
const PERMS = [
  ...['user', 'param', 'role', 'menu', 'department'].flatMap((f) => OPS.map((op) => `base:sys:${f}:${op}`)),
  ...OPS.flatMap((op) => [`dict:info:${op}`, `dict:type:${op}`]),
  ...[...OPS, 'start', 'stop', 'once', 'log'].map((op) => `task:info:${op}`),
]

const page = (id, name, router, viewPath) => menuPage(id, name, router, viewPath, 1)
const MENUS = [
  { id: 1, parentId: null, name: '系统管理', router: '/sys', type: 0, orderNum: 1, isShow: true },
  page(2, '用户列表', '/sys/user', 'modules/base/views/user/index.vue'),
  page(3, '参数配置', '/sys/param', 'modules/base/views/param/index.vue'),
  page(4, '角色列表', '/sys/role', 'modules/base/views/role.vue'),
  page(5, '菜单列表', '/sys/menu', 'modules/base/views/menu/index.vue'),
  page(6, '字典管理', '/dict/list', 'modules/dict/views/list.vue'),
  page(7, '计划任务', '/task/list', 'modules/task/views/list.vue'),
]

/** How far the open dialog's content reaches past its sides, and the dialog's own box. */
function overflow(page) {
  return formDialog(page).evaluate((dialog) => {
    const wraps = [...dialog.querySelectorAll('.el-scrollbar__wrap')].filter((w) => w.closest('.el-dialog') === dialog && w.closest('.cl-dialog__container'))
    const box = dialog.getBoundingClientRect()
    return {
      sideways: Math.max(0, ...wraps.map((w) => w.scrollWidth - w.clientWidth)),
      bar: [...dialog.querySelectorAll('.cl-dialog__container .el-scrollbar__bar.is-horizontal')].some(
        (b) => getComputedStyle(b).display !== 'none' && parseFloat(b.querySelector('.el-scrollbar__thumb')?.style.width || '0') > 0,
      ),
      left: box.left,
      right: box.right,
    }
  })
}

/** Opens the dialog with `open`, waits for its content, measures it and closes it again. */
async function measure(page, what, open) {
  await open()
  const dialog = formDialog(page)
  await dialog.waitFor()
  await waitFor(async () => (await dialog.locator('.el-form-item').count()) > 0 && !(await dialog.locator('.el-loading-mask:visible').count()), {
    what: `the items of ${what}`,
  })
  // The content settles (a loaded record, an editor) before it is measured.
  await page.waitForTimeout(300)
  const m = await overflow(page)
  assert.equal(m.sideways, 0, `${what} scrolls ${m.sideways}px sideways`)
  assert.equal(m.bar, false, `${what} shows a horizontal scroll bar`)
  assert.ok(m.left >= 0 && m.right <= 1280, `${what} lies inside the window: ${m.left}..${m.right}`)
  await dialog.locator('.cl-dialog__control.is-close').click()
  await dialog.waitFor({ state: 'hidden' })
}

async function openPage(ctx, path, ready) {
  await ctx.fixture.switches({ menus: MENUS, perms: PERMS })
  const opened = await openSignedIn(ctx, path)
  await opened.page.setViewportSize({ width: 1280, height: 720 })
  await opened.page.waitForSelector(ready)
  return opened.page
}

const crudButton = (page, text) => () => page.locator(`.cl-crud .cl-row button:has-text("${text}")`).first().click()
const rowEdit = (page) => () => page.locator('.cl-crud .el-table__body-wrapper .el-table__row button:has-text("编辑")').first().click()

const PAGES = [
  ['users', '/sys/user', '.cl-crud .el-table__row'],
  ['parameters', '/sys/param', '.cl-crud .el-table__row'],
  ['roles', '/sys/role', '.cl-crud .el-table__row'],
  ['menus', '/sys/menu', '.cl-crud .el-table__row'],
  ['dictionary items', '/dict/list', '.cl-crud .el-table__row'],
]

export const tests = [
  ...PAGES.map(([name, path, ready]) => ({
    name: `dialogs: the ${name} page's add and edit dialogs do not scroll sideways at 1280 x 720`,
    async run(ctx) {
      const page = await openPage(ctx, path, ready)
      await measure(page, `the ${name} add dialog`, crudButton(page, '新增'))
      await measure(page, `the ${name} edit dialog`, rowEdit(page))
    },
  })),
  {
    name: 'dialogs: the task form does not scroll sideways at 1280 x 720',
    async run(ctx) {
      const page = await openPage(ctx, '/task/list', '.task-card')
      await measure(page, 'the task form', () => page.locator('.task-card.is-add').click())
      await measure(page, 'the task edit form', () => page.locator('.task-card:not(.is-add)').first().click())
    },
  },
  {
    name: 'dialogs: the department form does not scroll sideways at 1280 x 720',
    async run(ctx) {
      const page = await openPage(ctx, '/sys/user', '.dept-list__node')
      await measure(page, 'the department form', async () => {
        await page.locator('.dept-list__node').first().click({ button: 'right' })
        await page.locator('.cl-context-menu__item:has-text("编辑")').click()
      })
    },
  },
]
