// The lists of a large organisation in headless Chromium: 50,000 departments (the virtualised tree
// of the users page), 50,000 menus (the menu table, opened row by row) and 50,000 items of one
// dictionary type (the item table). For each: the time from the operator's click that loads the
// list (the tree's refresh, the table's refresh, the type) to the drawn rows, and the longest
// stall of the page meanwhile (the longest task of its thread, as the browser reports long tasks);
// then the same for opening a branch. Figures only, never pass/fail.
//
//   node bench/large-lists/run.mjs [--rows N] [--runs N]
import { join, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startFixture } from '../../tests/e2e/lib/fixture.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { menuPage, openSignedIn } from '../../tests/e2e/lib/harness.mjs'
import { LARGE_DEPTS, LARGE_DICT_ITEMS, LARGE_MENUS } from '../../tests/fixture-server/large-seed.mjs'
import { atMost, median, writeFigure } from '../figures.mjs'

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name)
  return i >= 0 ? Number(process.argv[i + 1]) : fallback
}
const ROWS = arg('--rows', 50000)
const RUNS = Math.max(1, arg('--runs', 3))
/** The longest the page may be held up by one task. */
const STALL_MS = 500

const perms = (...namespaces) =>
  namespaces.flatMap((ns) => ['page', 'list', 'info', 'add', 'update', 'delete'].map((op) => `${ns.replace(/^admin\//, '').replaceAll('/', ':')}:${op}`))

// Long tasks of the page from its start, kept where the probes read them.
const recordLongTasks = () => {
  window.__longTasks = []
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__longTasks.push({ start: e.startTime, ms: e.duration })
  }).observe({ type: 'longtask', buffered: true })
}

/** Clicks `click`, waits until `drawn` holds, and returns the time to the frame after it and the
 * longest task meanwhile. Runs in the page. */
async function timedProbe({ click, text, drawn, dispatch }) {
  const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))
  const ok = new Function(`return (${drawn})`)
  const target = [...document.querySelectorAll(click)].find((e) => !text || e.textContent.trim().includes(text))
  if (!target) throw new Error(`nothing to click: ${click}`)
  await frame()
  const t0 = performance.now()
  if (dispatch) target.dispatchEvent(new MouseEvent('click', { bubbles: true }))
  else target.click()
  for (;;) {
    await new Promise((r) => requestAnimationFrame(r))
    if (ok()) break
    if (performance.now() - t0 > 120000) throw new Error(`not drawn: ${drawn}`)
  }
  await frame()
  const ms = performance.now() - t0
  // Long tasks are reported a little after they end.
  await new Promise((r) => setTimeout(r, 200))
  const longest = window.__longTasks.filter((t) => t.start + t.ms >= t0).reduce((m, t) => Math.max(m, t.ms), 0)
  return { ms, longest }
}

const cases = [
  {
    area: 'large lists',
    what: `users page, ${ROWS} departments (virtualised tree)`,
    path: '/sys/user',
    switches: {
      seed: { [LARGE_DEPTS]: ROWS },
      menus: [menuPage(1, '用户', '/sys/user', 'modules/base/views/user/index.vue')],
      perms: perms('admin/base/sys/user', 'admin/base/sys/department'),
    },
    ready: '.dept-list__node[data-id="1"]',
    // The tree's refresh: the list again, built, drawn, the first department selected.
    load: { click: '.dept-list__icon.is-refresh', drawn: `!document.querySelector('.dept-list .el-loading-mask:not([style*="display: none"])') && document.querySelector('.dept-list__node[data-id="1"]') && document.querySelector('.dept-list .is-current')` },
    open: { click: '.dept-list .el-tree-virtual-list', drawn: `(() => { const el = document.querySelector('.dept-list .el-tree-virtual-list'); if (!window.__scrolled) { el.scrollTop = el.scrollHeight; window.__scrolled = true } return el.scrollTop > 0 && document.querySelectorAll('.dept-list__node').length > 0 && !document.querySelector('.dept-list__node[data-id="1"]') })()`, label: 'scroll to the end' },
  },
  {
    area: 'large lists',
    what: `menu page, ${ROWS} menus (table opened row by row)`,
    path: '/sys/menu',
    switches: { seed: { [LARGE_MENUS]: ROWS }, menus: [menuPage(1, '菜单', '/sys/menu', 'modules/base/views/menu/index.vue')], perms: perms('admin/base/sys/menu') },
    ready: '.cl-crud .el-table__row',
    load: { click: '.cl-crud .cl-row button', text: '刷新', drawn: `!document.querySelector('.cl-crud .el-loading-mask:not([style*="display: none"])') && document.querySelectorAll('.cl-crud .el-table__body-wrapper tr.el-table__row').length === 10` },
    open: { click: '.cl-crud .el-table__body-wrapper tr.el-table__row td:nth-child(2)', drawn: `document.querySelectorAll('.cl-crud .el-table__body-wrapper tr.el-table__row').length === 20`, dispatch: true, label: 'open a top menu' },
  },
  {
    area: 'large lists',
    what: `dictionary page, ${ROWS} items of one type (table opened row by row)`,
    path: '/dict/list',
    switches: { seed: { [LARGE_DICT_ITEMS]: ROWS }, menus: [menuPage(1, '字典', '/dict/list', 'modules/dict/views/list.vue')], perms: perms('admin/dict/type', 'admin/dict/info') },
    ready: '.cl-view-group__item',
    load: { click: '.cl-view-group__item', text: '职业 - occupation', drawn: `!document.querySelector('.cl-crud .el-loading-mask:not([style*="display: none"])') && [...document.querySelectorAll('.cl-crud .el-table__body-wrapper tr.el-table__row')].some((r) => r.textContent.includes('条目 10'))` },
    open: { click: '.cl-crud .el-table__body-wrapper tr.el-table__row td:nth-child(2)', drawn: `document.querySelectorAll('.cl-crud .el-table__body-wrapper tr.el-table__row').length === 20`, dispatch: true, label: 'open a top item' },
  },
]

const site = createStaticServer(join(repo, 'dist'))
const consoleUrl = await site.listen()
const fixture = await startFixture()
const chrome = await launchBrowser()
try {
  console.log(`large lists, ${ROWS} rows each (headless Chromium, median of ${RUNS})`)
  for (const c of cases) {
    const loads = []
    const opens = []
    for (let run = 0; run < RUNS; run++) {
      await fixture.reset()
      await fixture.switches(c.switches)
      const ctx = { browser: chrome.browser, consoleUrl, fixture, track: () => {} }
      const { page, context } = await openSignedIn(ctx, c.path)
      try {
        await page.evaluate(recordLongTasks)
        await page.waitForSelector(c.ready, { timeout: 120000 })
        // The page at rest first: what it did to start is not the list's work.
        await page.waitForTimeout(1000)
        loads.push(await page.evaluate(timedProbe, c.load))
        await page.waitForTimeout(500)
        opens.push(await page.evaluate(timedProbe, c.open))
      } finally {
        await context.close()
      }
    }
    const load = { ms: median(loads.map((r) => r.ms)), longest: Math.max(...loads.map((r) => r.longest)) }
    const open = { ms: median(opens.map((r) => r.ms)), longest: Math.max(...opens.map((r) => r.longest)) }
    console.log(`  ${c.what}`)
    console.log(`    load to drawn   ${load.ms.toFixed(0)} ms, longest stall ${load.longest.toFixed(0)} ms`)
    console.log(`    ${c.open.label.padEnd(15)} ${open.ms.toFixed(0)} ms, longest stall ${open.longest.toFixed(0)} ms`)
    writeFigure({ area: c.area, figure: `${c.what}: load to drawn, ms`, value: Math.round(load.ms) })
    writeFigure({ area: c.area, figure: `${c.what}: longest stall while loading, ms`, ...atMost(load.longest, STALL_MS, 0) })
    writeFigure({ area: c.area, figure: `${c.what}: ${c.open.label}, ms`, value: Math.round(open.ms) })
    writeFigure({ area: c.area, figure: `${c.what}: longest stall at ${c.open.label}, ms`, ...atMost(open.longest, STALL_MS, 0) })
  }
} finally {
  await chrome.close()
  await fixture.stop()
  await site.close()
}
