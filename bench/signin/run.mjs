// The sign-in page's first load in headless Chromium, from the built console (dist/): bytes of
// script and of style the page has fetched when its sign-in form first shows, the script heap
// and the document's nodes a moment later. Figures, never a pass or fail.
//
//   node bench/signin/run.mjs [--runs N]
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { median, writeFigure } from '../figures.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const dist = join(here, '..', '..', 'dist')
const i = process.argv.indexOf('--runs')
const RUNS = i > 0 ? Math.max(1, Number(process.argv[i + 1]) || 1) : 3

async function measure(browser, url) {
  const context = await browser.newContext({ viewport: { width: 320, height: 600 } })
  try {
    const page = await context.newPage()
    await page.goto(`${url}/login`)
    // The form is drawn: the sign-in page has painted its first useful frame.
    await page.locator('.el-form input').first().waitFor()
    const loaded = await page.evaluate(() => {
      const sum = { script: 0, style: 0, files: 0 }
      for (const e of performance.getEntriesByType('resource')) {
        const kind = /\.js(\?|$)/.test(e.name) ? 'script' : /\.css(\?|$)/.test(e.name) ? 'style' : undefined
        if (!kind) continue
        sum[kind] += e.decodedBodySize
        sum.files++
      }
      return sum
    })
    // Settled: what the page loads after its first frame (its hooks, a background load) counts.
    await page.waitForTimeout(2000)
    const late = await page.evaluate(() =>
      performance.getEntriesByType('resource').filter((e) => /\.(js|css)(\?|$)/.test(e.name)).reduce((n, e) => n + e.decodedBodySize, 0),
    )
    const cdp = await context.newCDPSession(page)
    await cdp.send('Performance.enable')
    await cdp.send('HeapProfiler.collectGarbage')
    const { metrics } = await cdp.send('Performance.getMetrics')
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]))
    return { ...loaded, settled: late, heap: m.JSHeapUsedSize, nodes: m.Nodes }
  } finally {
    await context.close()
  }
}

async function main() {
  const server = createStaticServer(dist)
  const url = await server.listen()
  const chrome = await launchBrowser()
  const runs = []
  try {
    await measure(chrome.browser, url)
    for (let r = 0; r < RUNS; r++) runs.push(await measure(chrome.browser, url))
  } finally {
    await chrome.close()
    await server.close()
  }
  const pick = (k) => median(runs.map((x) => x[k]))
  const KiB = (n) => `${(n / 1024).toFixed(0)} KiB`
  console.log(`== sign-in page, first load in headless Chromium, median of ${RUNS}`)
  console.log(`  script before the form shows  ${KiB(pick('script'))}`)
  console.log(`  style before the form shows   ${KiB(pick('style'))}`)
  console.log(`  script and style, settled     ${KiB(pick('settled'))}`)
  console.log(`  script heap                   ${(pick('heap') / 1048576).toFixed(1)} MiB`)
  console.log(`  DOM nodes                     ${pick('nodes')}`)
  const area = 'sign-in'
  const script = Math.round(pick('script') / 1024)
  writeFigure({ area, figure: 'script before the form shows, KiB (Chromium)', value: script, goal: '≤ 400', met: script <= 400 })
  writeFigure({ area, figure: 'style before the form shows, KiB (Chromium)', value: Math.round(pick('style') / 1024) })
  writeFigure({ area, figure: 'script heap, MiB (Chromium)', value: Number((pick('heap') / 1048576).toFixed(1)) })
}

main().catch((err) => {
  console.error(err)
  process.exit(1)
})
