// The project text page at scale in headless Chromium: one page of 2,000 texts in all twelve
// languages. Prints the time from navigation to the drawn table, the time from a key press in a
// cell to the frame that shows it, and the page's memory. Figures only, never pass/fail.
//
//   node bench/project-text/run.mjs [--texts N] [--keys N]
import { join, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { startFixture } from '../../tests/e2e/lib/fixture.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { openSignedIn } from '../../tests/e2e/lib/harness.mjs'
import { LANGUAGES, PROJECT_PERMS, manyTexts } from '../../tests/fixture-server/families/project.mjs'
import { arg, median, percentile, projectSetup, typingProbe, tableDrawnProbe } from './probes.mjs'
import { writeFigure } from '../figures.mjs'

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const TEXTS = arg('--texts', 2000)
const KEYS = arg('--keys', 30)

const site = createStaticServer(join(repo, 'dist'))
const consoleUrl = await site.listen()
const fixture = await startFixture()
const chrome = await launchBrowser()
try {
  await fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS, ...projectSetup.switches })
  await fixture.setRecords(projectSetup.records(manyTexts('site', TEXTS)))
  const ctx = { browser: chrome.browser, consoleUrl, fixture, track: () => {} }
  const { page, context } = await openSignedIn(ctx, projectSetup.path, { storage: projectSetup.storage })
  await page.waitForSelector('.cl-crud .el-table__row')

  const cdp = await context.newCDPSession(page)
  await cdp.send('Performance.enable')
  const durations = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics')
    return Object.fromEntries(metrics.filter((m) => /Duration$/.test(m.name)).map((m) => [m.name, m.value]))
  }
  const before = await durations()
  // Navigation inside the console: "详情" in the project list.
  const drawn = await page.evaluate(tableDrawnProbe, { rows: TEXTS })
  const after = await durations()
  const spent = (name) => ((after[name] ?? 0) - (before[name] ?? 0)) * 1000

  const { times: typed, scrollMs, name } = await page.evaluate(typingProbe, { keys: KEYS, code: 'jaJP' })

  await cdp.send('HeapProfiler.collectGarbage')
  const { metrics } = await cdp.send('Performance.getMetrics')
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? NaN
  const nodes = await page.evaluate(() => document.getElementsByTagName('*').length)

  console.log(`project text page, ${TEXTS} texts x ${LANGUAGES.length} languages (headless Chromium)`)
  console.log(`  navigation to drawn table   ${drawn.ms.toFixed(0)} ms  (${drawn.rowsDrawn} rows, ${drawn.boxes} text boxes drawn; boxes sized by ${drawn.sizesItself ? 'the engine' : 'the page'})`)
  console.log(`    of which style ${spent('RecalcStyleDuration').toFixed(0)} ms, layout ${spent('LayoutDuration').toFixed(0)} ms, script ${spent('ScriptDuration').toFixed(0)} ms`)
  console.log(`  scroll to the middle        ${scrollMs.toFixed(1)} ms to the frame that shows it`)
  console.log(`  key press to shown (${name}) median ${median(typed).toFixed(1)} ms, p95 ${percentile(typed, 95).toFixed(1)} ms (${typed.length} keys)`)
  console.log(`  JS heap used after GC       ${(metric('JSHeapUsedSize') / 1048576).toFixed(1)} MiB`)
  console.log(`  DOM elements                ${nodes}`)
  const area = 'project texts'
  writeFigure({ area, figure: `texts page (${TEXTS} texts): navigation to drawn table, ms (Chromium)`, value: Math.round(drawn.ms) })
  writeFigure({ area, figure: `texts page (${TEXTS} texts): script heap, MiB (Chromium)`, value: Number((metric('JSHeapUsedSize') / 1048576).toFixed(1)) })
  writeFigure({ area, figure: `texts page (${TEXTS} texts): DOM elements (Chromium)`, value: nodes })
  console.log(`BENCH_JSON ${JSON.stringify({ engine: 'chromium', texts: TEXTS, drawnMs: drawn.ms, scrollMs, keyMedianMs: median(typed), keyP95Ms: percentile(typed, 95), heapMiB: metric('JSHeapUsedSize') / 1048576, nodes })}`)
} finally {
  await chrome.close()
  await fixture.stop()
  await site.close()
}
