// Shared steps of the system administration pages' tests: the menu tree as the server's menus
// with the rights of an administrator, other systems for the menu sync, and the widget steps the
// CRUD steps do not cover (tree selects, cascaders, check trees, message boxes).
import { createFixtureServer } from '../../fixture-server/server.mjs'
import { openSignedIn, systemEntry, waitFor } from './harness.mjs'

/** Every permission of the pages under test. */
export const ADMIN_PERMS = [
  'base:sys:menu:add', 'base:sys:menu:delete', 'base:sys:menu:update', 'base:sys:menu:info', 'base:sys:menu:list',
  'base:sys:menu:page', 'base:sys:menu:export',
  'base:sys:role:add', 'base:sys:role:delete', 'base:sys:role:update', 'base:sys:role:info', 'base:sys:role:list', 'base:sys:role:page',
  'base:sys:department:list',
  'recycle:data:page', 'recycle:data:restore', 'recycle:data:info',
  'user:info:page', 'user:info:update', 'user:info:delete', 'user:info:info', 'user:info:list',
  'demo:goods:add', 'demo:goods:update', 'demo:goods:delete', 'demo:goods:info', 'demo:goods:page', 'demo:goods:list',
]

/**
 * The console at `path`, signed in, its menus being the server's menu records (so the menu editor's
 * changes show in the side menu) and the given rights. Extra storage (the list of systems, ...) is
 * merged in. Resolves as `openSignedIn`.
 */
export async function openAdmin(ctx, path, { perms = ADMIN_PERMS, systems, menus } = {}) {
  await ctx.fixture.switches({ menusFromRecords: true, perms })
  if (menus) await ctx.fixture.setRecords({ 'admin/base/sys/menu': menus })
  const storage = systems ? { sys_config: JSON.stringify(systems) } : {}
  const opened = await openSignedIn(ctx, path, { storage })
  return opened
}

/** The list of systems of a sync test: this one first, then the others. */
export function systemList(fixture, others) {
  return [systemEntry(fixture.url, { systemId: 1, label: '本地' }), ...others]
}

/**
 * Another administration server for the menu sync, on its own port; `setup` gets its controls
 * (switches, records) before the test uses it. Stop it with `stop()`.
 */
export async function otherSystem(systemId, label, setup = {}) {
  const fx = createFixtureServer()
  const url = await fx.listen()
  const call = async (path, body) => (await fetch(url + path, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) })).json()
  if (Object.keys(setup).length) await call('/__fixture/switch', setup)
  return {
    url,
    entry: { systemId, label, value: url, type: 'prod' },
    journal: () => call('/__fixture/journal'),
    records: (ns) => call('/__fixture/records?namespace=' + encodeURIComponent(ns)),
    stop: () => fx.close(),
  }
}

/** The top message box: its text, and a click on one of its buttons. */
export async function answerBox(page, button) {
  const box = page.locator('.el-message-box:visible').last()
  await box.waitFor()
  const text = (await box.locator('.el-message-box__message').textContent()).trim()
  await box.locator(`.el-message-box__btns button:has-text("${button}")`).click()
  await box.waitFor({ state: 'hidden' })
  return text
}

/** The form item labelled `label` in `scope` (a dialog). */
export function formItem(scope, label) {
  return scope.locator('.el-form-item').filter({ has: scope.page().locator(`.el-form-item__label:text-is("${label}")`) }).first()
}

/** Opens the cascader of `item` and clicks through the options of each level. */
export async function pickCascader(page, item, path) {
  await item.locator('.el-cascader').first().click()
  const panel = page.locator('.el-cascader__dropdown:visible').last()
  await panel.waitFor()
  for (const [i, label] of path.entries()) {
    const node = panel.locator('.el-cascader-menu').nth(i).locator(`.el-cascader-node:has(.el-cascader-node__label:text-is("${label}"))`).first()
    // The last level of a multiple cascader is chosen by its check box.
    const box = node.locator('.el-checkbox')
    if (i === path.length - 1 && (await box.count())) await box.first().click()
    else await node.click()
  }
}

/** The visible dropdown of a tree select. */
export const treeDropdown = (page) => page.locator('.el-tree-select__popper:visible').last()

/** The node of a tree (or tree select) whose label is `label`, inside `scope`. */
export const treeNode = (scope, label) =>
  scope
    .locator('.el-tree-node')
    .filter({ has: scope.page().locator(`> .el-tree-node__content :is(.el-tree-node__label, .el-select-dropdown__item > span):text-is("${label}")`) })
    .first()

/** The check state of a tree node: "checked", "half" or "none". */
export async function checkState(node) {
  const box = node.locator('> .el-tree-node__content .el-checkbox').first()
  const cls = (await box.getAttribute('class')) ?? ''
  const input = (await box.locator('.el-checkbox__input').getAttribute('class')) ?? ''
  if (input.includes('is-indeterminate')) return 'half'
  return cls.includes('is-checked') || input.includes('is-checked') ? 'checked' : 'none'
}

export { waitFor }
