// Every page of the demo menu at the main window's own size (1000 x 800) and at 1280 x 720, light
// and dark, measured as drawn: each table's identifying column lies inside the table's visible box,
// no cell's text runs past its cell, the pager fits its card, the add and edit dialogs' save button
// lies inside the window, and text in inputs reads at a contrast of at least 4.5:1.
// With ZORVIK_E2E_SHOTS=<folder> every measured page and dialog is also saved as a picture there.
import assert from 'node:assert/strict'
import { mkdirSync } from 'node:fs'
import { join } from 'node:path'
import { demoMenus, demoSeed } from '../fixture-server/demo-seed.mjs'
import { contrastSource, dialogProblems, inputProblems, tableProblems } from './lib/geometry.mjs'
import { formDialog, openSignedIn, preloadHidden, waitFor } from './lib/harness.mjs'

const SIZES = [
  [1000, 800],
  [1280, 720],
]
const THEMES = ['light', 'dark']
const PARAMS = { ':id': '1', ':name?': 'zorvik' }
const SHOTS = process.env.ZORVIK_E2E_SHOTS

// The column that says which row is which, where it is not the first data column.
const KEY_COLUMN = {
  '/sys/user': '用户名',
  '/user/list': '昵称',
  '/sys/menu': '名称',
  '/dict/list': '名称',
  '/sys/param': '名称',
  '/sys/role': '名称',
}

/** Every page of the demo menu (type 1) in tree order, except framed addresses. */
function demoPages() {
  const menus = demoMenus('http://x')
  const out = []
  const walk = (parent) => {
    for (const m of menus.filter((x) => x.parentId === parent).sort((a, b) => a.orderNum - b.orderNum)) {
      if (m.type === 1 && !/^https?:/.test(m.viewPath)) out.push({ name: m.name, path: m.router.split('/').map((s) => PARAMS[s] ?? s).join('/') })
      if (m.type === 0) walk(m.id)
    }
  }
  walk(null)
  return out
}

/** Waits until nothing loads and no transition runs, twice in a row a frame apart. */
async function settled(page) {
  const calm = () =>
    page.evaluate(
      () =>
        ![...document.querySelectorAll('.el-loading-mask')].some((e) => e.getClientRects().length) &&
        document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity) &&
        !document.querySelector('.el-dialog__wrapper.dialog-fade-enter-active, .dialog-fade-enter-active, .dialog-fade-leave-active'),
    )
  await waitFor(async () => (await calm()) && (await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(true))))) && (await calm()), {
    what: 'the page to settle',
  })
}

async function shot(page, folder, name) {
  if (!SHOTS) return
  const dir = join(SHOTS, folder)
  mkdirSync(dir, { recursive: true })
  await page.screenshot({ path: join(dir, name + '.png') })
}

const slug = (p) => p.replace(/[^a-z0-9]+/gi, '-').replace(/^-|-$/g, '') || 'home'

/** Opens the dialog with `open`, measures it, and closes it again. */
async function measureDialog(page, what, open, folder, name) {
  await open()
  const dialog = formDialog(page)
  await dialog.waitFor()
  await settled(page)
  await shot(page, folder, name)
  const problems = await dialogProblems(page, what)
  await dialog.locator('.cl-dialog__control.is-close').click()
  await dialog.waitFor({ state: 'hidden' })
  return problems
}

async function checkPage(ctx, { name, path }, [width, height], theme) {
  const seed = demoSeed(ctx.fixture.url)
  await ctx.fixture.switches(seed.switches)
  await ctx.fixture.setRecords(seed.records)
  const { page } = await openSignedIn(ctx, path, { raw: { 'vueuse-color-scheme': theme } })
  await page.setViewportSize({ width, height })
  await page.addScriptTag({ content: contrastSource })
  await preloadHidden(page)
  if (theme === 'dark') await page.locator('html.dark').waitFor({ state: 'attached' })
  await settled(page)
  const folder = `${width}x${height}-${theme}`
  await shot(page, folder, slug(path))
  const problems = [...(await tableProblems(page, KEY_COLUMN[path])), ...(await inputProblems(page))]

  const add = page.locator('.app-views .cl-crud .cl-row button:has-text("新增"):visible').first()
  if (await add.count()) problems.push(...(await measureDialog(page, `${name}: the add dialog`, () => add.click(), folder, slug(path) + '-add')))
  const edit = page.locator('.app-views .cl-crud .el-table__body-wrapper .el-table__row button:has-text("编辑"):visible').first()
  if (await edit.count()) problems.push(...(await measureDialog(page, `${name}: the edit dialog`, () => edit.click(), folder, slug(path) + '-edit')))
  const taskAdd = page.locator('.task-card.is-add')
  if (await taskAdd.count()) problems.push(...(await measureDialog(page, `${name}: the task form`, () => taskAdd.first().click(), folder, slug(path) + '-add')))
  assert.deepEqual(problems, [], `${name} (${path}) at ${width}x${height}, ${theme}`)
}

export const tests = SIZES.flatMap((size) =>
  THEMES.flatMap((theme) =>
    demoPages().map((p) => ({
      name: `${size.join('x')} ${theme}: ${p.name} (${p.path})`,
      run: (ctx) => checkPage(ctx, p, size, theme),
    })),
  ),
)
