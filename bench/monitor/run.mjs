// The monitoring report page in headless Chromium against the fixture server: from a navigation
// inside the console to the drawn table (twenty rows of twenty-two columns, eight long values a
// row), the script heap and the document's nodes once drawn. Medians of a few fresh windows.
// Figures, never a pass or fail; bench/project-text gives the same for the project texts page.
//
//   node bench/monitor/run.mjs [--runs N]
import { join, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startFixture } from '../../tests/e2e/lib/fixture.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { openSignedIn, preloadHidden } from '../../tests/e2e/lib/harness.mjs'
import { median, writeFigure } from '../figures.mjs'

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const i = process.argv.indexOf('--runs')
const RUNS = i > 0 ? Math.max(1, Number(process.argv[i + 1]) || 1) : 3

const MENUS = [
  { id: 1, parentId: null, name: '监控', router: '/monitor', type: 0, orderNum: 1, isShow: true },
  { id: 2, parentId: 1, name: '监控日志', router: '/monitor/report', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/monitor/views/report/index.vue' },
]
const PERMS = ['monitor:report:page', 'monitor:report:clear']

/** In the page: from the router's push to the first frame that shows the drawn rows. */
async function navigationProbe(path) {
  const router = document.querySelector('#app').__vue_app__.config.globalProperties.$router
  const t0 = performance.now()
  void router.push(path)
  for (;;) {
    await new Promise((r) => requestAnimationFrame(r))
    const rows = document.querySelectorAll('.cl-crud .el-table__body-wrapper .el-table__row')
    if (rows.length >= 20 && rows[0].querySelector('.cl-code-json__line')) break
    if (performance.now() - t0 > 120000) throw new Error('table not drawn')
  }
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))
  return performance.now() - t0
}

async function measure(ctx) {
  const { page, context } = await openSignedIn(ctx, '/my/info')
  try {
    await preloadHidden(page)
    await page.waitForSelector('.app-topbar')
    const ms = await page.evaluate(navigationProbe, '/monitor/report')
    const cdp = await context.newCDPSession(page)
    await cdp.send('Performance.enable')
    await cdp.send('HeapProfiler.collectGarbage')
    const { metrics } = await cdp.send('Performance.getMetrics')
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]))
    return { ms, heap: m.JSHeapUsedSize, nodes: m.Nodes }
  } finally {
    await context.close()
  }
}

const site = createStaticServer(join(repo, 'dist'))
const consoleUrl = await site.listen()
const fixture = await startFixture()
const chrome = await launchBrowser()
const runs = []
try {
  await fixture.switches({ menus: MENUS, perms: PERMS })
  const ctx = { browser: chrome.browser, consoleUrl, fixture, track: () => {} }
  await measure(ctx)
  for (let r = 0; r < RUNS; r++) runs.push(await measure(ctx))
} finally {
  await chrome.close()
  await fixture.stop()
  await site.close()
}
const pick = (k) => median(runs.map((x) => x[k]))
console.log(`== monitoring report page, 20 rows × 22 columns (headless Chromium), median of ${RUNS}`)
console.log(`  navigation to drawn table   ${pick('ms').toFixed(0)} ms`)
console.log(`  JS heap used after GC       ${(pick('heap') / 1048576).toFixed(1)} MiB`)
console.log(`  DOM nodes                   ${pick('nodes')}`)
writeFigure({ area: 'monitor', figure: 'report page: navigation to drawn table, ms (Chromium)', value: Math.round(pick('ms')) })
writeFigure({ area: 'monitor', figure: 'report page: script heap, MiB (Chromium)', value: Number((pick('heap') / 1048576).toFixed(1)) })
writeFigure({ area: 'monitor', figure: 'report page: DOM nodes (Chromium)', value: pick('nodes') })
