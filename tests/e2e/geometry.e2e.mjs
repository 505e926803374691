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
  // The page as drawn first, then its dialogs: one sign-in serves both.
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
      name: `${size.join('x')} ${theme}: ${p.name} (${p.path}), page and dialogs`,
      run: (ctx) => checkPage(ctx, p, size, theme),
    })),
  ),
)

/** The demo console signed in at `path`, `width` x `height`, in `theme`. */
async function openDemo(ctx, path, [width, height], theme, storage = {}) {
  const seed = demoSeed(ctx.fixture.url)
  await ctx.fixture.switches(seed.switches)
  await ctx.fixture.setRecords(seed.records)
  const opened = await openSignedIn(ctx, path, { raw: { 'vueuse-color-scheme': theme }, storage })
  await opened.page.setViewportSize({ width, height })
  await opened.page.addScriptTag({ content: contrastSource })
  await preloadHidden(opened.page)
  return opened.page
}

const router = (page, path) => page.evaluate((p) => document.getElementById('app').__vue_app__.config.globalProperties.$router.push(p), path)

/** Whether the element lies wholly inside the box of `within` (default: the viewport). */
const inside = (page, selector, within) =>
  page.evaluate(
    ([s, w]) => {
      const r = document.querySelector(s).getBoundingClientRect()
      const b = w ? document.querySelector(w).getBoundingClientRect() : { left: 0, top: 0, right: innerWidth, bottom: innerHeight }
      return r.left >= b.left - 0.5 && r.right <= b.right + 0.5 && r.top >= b.top - 0.5 && r.bottom <= b.bottom + 0.5
    },
    [selector, within],
  )

tests.push(
  ...[
    ['light', [320, 600]],
    ['dark', [320, 600]],
    ['dark', [1280, 720]],
  ].map(([theme, [width, height]]) => ({
    name: `sign-in page, ${theme}, ${width}x${height}: inputs and labels readable, the picture not ending inside the form`,
    async run(ctx) {
      const { openConsole, systemEntry, fakeShell } = await import('./lib/harness.mjs')
      const { page } = await openConsole(ctx.browser, ctx.consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(ctx.fixture.url)]) },
        raw: { 'vueuse-color-scheme': theme },
        path: '/login',
        shell: { script: fakeShell.script, arg: 'login' },
      })
      await page.setViewportSize({ width, height })
      await page.addScriptTag({ content: contrastSource })
      await preloadHidden(page)
      await page.locator('.login-page__submit').waitFor()
      await page.fill('input[placeholder="请输入用户名"]', 'admin')
      await page.fill('input[placeholder="请输入密码"]', '123456')
      await page.fill('input[placeholder="验证码"]', '1234')
      await settled(page)
      await shot(page, `sign-in-${theme}`, `${width}x${height}`)
      const problems = await page.evaluate(() => {
        const g = window.__geometry
        const out = g.inputs(document.querySelector('.login-page'))
        for (const label of document.querySelectorAll('.login-page .el-form-item__label')) {
          const r = g.ratio(getComputedStyle(label).color, g.background(label))
          if (r < 4.5) out.push(`label "${label.textContent.trim()}": contrast ${r.toFixed(2)}:1`)
        }
        // The picture either covers the form's whole width or ends clear of it.
        const bg = document.querySelector('.login-page__bg').getBoundingClientRect()
        const form = document.querySelector('.login-page__form').getBoundingClientRect()
        if (bg.right > form.left && bg.right < form.right) out.push(`the picture ends at ${bg.right}, inside the form ${form.left}..${form.right}`)
        return out
      })
      assert.deepEqual(problems, [])
    },
  })),
  {
    name: 'page tabs in dark mode at 1000x800: arrows while they overflow, the active tab in view (also after narrowing), the themed tab menu inside the window',
    async run(ctx) {
      const page = await openDemo(ctx, '/', [1000, 800], 'dark')
      const paths = ['/sys/menu', '/sys/role', '/sys/user', '/sys/param', '/dict/list', '/sys/log', '/task/list', '/sys/recycle', '/space/list']
      for (const p of paths) await router(page, p)
      await waitFor(async () => (await page.locator('.app-process__tab').count()) === paths.length, { what: 'nine tabs' })
      await waitFor(() => page.locator('.app-process__arrow').count().then((n) => n === 2), { what: 'the overflow arrows' })
      const active = '.app-process__tab.is-active'
      await waitFor(() => inside(page, active, '.app-process__scroller'), { what: 'the active (last) tab in view' })
      // Back to the first tab: it shows whole.
      await page.locator('.app-process__tab').first().click()
      await waitFor(() => inside(page, '.app-process__tab:first-child', '.app-process__scroller'), { what: 'the first tab whole in view' })
      // The last tab again, then a narrower window: it stays in view.
      await page.locator('.app-process__tab').last().click()
      await waitFor(() => inside(page, active, '.app-process__scroller'), { what: 'the last tab in view' })
      await page.setViewportSize({ width: 800, height: 800 })
      await waitFor(() => inside(page, active, '.app-process__scroller'), { what: 'the active tab in view after narrowing' })
      await page.setViewportSize({ width: 1000, height: 800 })
      await settled(page)

      // The tab menu: the CRUD context menu, in the dark theme's colours, kept inside the window
      // even when opened at its very edge.
      const tab = page.locator(active)
      const box = await tab.boundingBox()
      await page.mouse.click(box.x + box.width - 2, box.y + box.height / 2, { button: 'right' })
      const menu = page.locator('.cl-context-menu')
      await menu.waitFor()
      await shot(page, 'tabs-dark', 'tab-menu')
      assert.deepEqual(await menu.locator('.cl-context-menu__item').allTextContents(), ['关闭当前', '关闭其他', '关闭所有'])
      const look = await page.evaluate(() => {
        const m = document.querySelector('.cl-context-menu')
        const item = m.querySelector('.cl-context-menu__label')
        const bg = window.__geometry.background(m)
        const r = m.getBoundingClientRect()
        return { ratio: window.__geometry.ratio(getComputedStyle(item).color, bg), bg, right: innerWidth - r.right, bottom: innerHeight - r.bottom }
      })
      assert.ok(look.ratio >= 4.5, `menu text contrast ${look.ratio}`)
      assert.ok(look.bg[0] + look.bg[1] + look.bg[2] < 3 * 128, `a dark menu ground: ${look.bg}`)
      assert.ok(look.right >= 5 && look.bottom >= 5, `5 px inside the window: ${JSON.stringify(look)}`)
      // At the window's bottom right corner the box moves left and up to stay inside.
      await page.keyboard.press('Escape')
      await page.mouse.click(5, 300)
      await menu.waitFor({ state: 'hidden' })
      await page.evaluate(() =>
        document.querySelector('.app-process__tab.is-active').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: innerWidth - 1, clientY: innerHeight - 1 })),
      )
      await menu.waitFor()
      await waitFor(
        () => page.evaluate(() => {
          const r = document.querySelector('.cl-context-menu').getBoundingClientRect()
          return innerWidth - r.right >= 5 && innerHeight - r.bottom >= 5
        }),
        { what: 'the menu 5 px inside the bottom right corner' },
      )
      await menu.locator('.cl-context-menu__item', { hasText: '关闭其他' }).click()
      await waitFor(async () => (await page.locator('.app-process__tab').count()) === 1, { what: 'one tab left' })
      await waitFor(() => page.locator('.app-process__arrow').count().then((n) => n === 0), { what: 'no arrows without overflow' })
    },
  },
  {
    name: 'menu groups at 1000x800: every group reachable without scrolling, none cut under the tools; a group that is a page shows itself in the side menu',
    async run(ctx) {
      const page = await openDemo(ctx, '/sys/user', [1000, 800], 'light', { theme: { isGroup: true } })
      await page.locator('.a-menu__item.is-active').waitFor()
      await settled(page)
      await shot(page, 'groups', '1000x800')
      const strip = await page.evaluate(() => {
        const s = document.querySelector('.a-menu')
        const tools = document.querySelector('.app-topbar__tools').getBoundingClientRect()
        const items = [...s.querySelectorAll(':scope > .a-menu__item, :scope > .el-dropdown .a-menu__item')].map((e) => e.getBoundingClientRect())
        return { scrolls: s.scrollWidth > s.clientWidth + 1, overTools: items.filter((r) => r.right > tools.left).length, active: document.querySelector('.a-menu__item.is-active')?.textContent.trim() }
      })
      assert.deepEqual(strip, { scrolls: false, overTools: 0, active: '系统管理' })
      // The groups out of the strip are in its "more" list; each of the seven is reachable.
      const inStrip = await page.locator('.a-menu > .a-menu__item').allTextContents()
      await page.locator('.a-menu__more').click()
      const moreItems = page.locator('.el-dropdown-menu:visible .el-dropdown-menu__item')
      await moreItems.first().waitFor()
      const inMore = (await moreItems.allTextContents()).map((s) => s.trim())
      assert.deepEqual([...inStrip.map((s) => s.trim()), ...inMore].sort(), ['会员管理', '工作台', '工具与示例', '消息中心', '监控中心', '系统管理', '项目管理'].sort())
      // The workbench, from wherever the widths put it.
      if (inMore.includes('工作台')) await moreItems.filter({ hasText: '工作台' }).click()
      else {
        await page.locator('.a-menu__more').click()
        await moreItems.first().waitFor({ state: 'hidden' })
        await page.locator('.a-menu > .a-menu__item', { hasText: '工作台' }).click()
      }
      await waitFor(async () => (await page.locator('.b-menu .el-menu-item').allTextContents()).map((s) => s.trim()).join() === '工作台', { what: 'the workbench in the side menu' })
      assert.equal((await page.locator('.a-menu__item.is-active').textContent()).trim(), '工作台')
    },
  },
  {
    name: 'the folded side menu draws a search button, not a clipped box; it unfolds the menu into the search box',
    async run(ctx) {
      const page = await openDemo(ctx, '/sys/user', [1000, 800], 'light')
      await page.click('.app-topbar__fold')
      await waitFor(async () => (await page.$eval('.app-layout__left', (e) => e.getBoundingClientRect().width)) === 67, { what: 'the folded menu' })
      assert.equal(await page.locator('.app-slider__search input').count(), 0)
      assert.ok(await inside(page, '.app-slider__search.is-folded', '.app-layout__left'))
      await page.click('.app-slider__search.is-folded')
      await waitFor(() => page.evaluate(() => document.activeElement?.closest('.app-slider__search') !== null && document.activeElement?.tagName === 'INPUT'), {
        what: 'the focused search box of the unfolded menu',
      })
    },
  },
)
