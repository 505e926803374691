// Table benchmark: the same 1,000 rows × 10 columns (three as dictionary tags) drawn by the CRUD
// library's table and by a bare Element Plus table, in one headless Chromium. For each: the time
// from mounting to the drawn rows, the script heap the drawn table holds and the document's node
// count. After a warm-up the two are drawn in pairs, turn about; each figure is the median of the
// pairs' ratios (the library's ÷ the bare one's), shown with the smallest and largest pair.
// A figure, never a pass or fail.
//
//   node bench/table/run.mjs [--runs N]
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'vite'
import vue from '@vitejs/plugin-vue'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { atMost, median, roundRatios, writeFigure } from '../figures.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const repoRoot = join(here, '..', '..')
const outDir = join(repoRoot, 'build', 'bench', 'table')

const i = process.argv.indexOf('--runs')
const RUNS = i > 0 ? Math.max(1, Number(process.argv[i + 1]) || 1) : 15
// Rounds drawn and thrown away first: the browser's code caches and the machine's frequency settle.
const WARM_UP = 3

async function buildPage() {
  await build({
    configFile: false,
    logLevel: 'error',
    root: join(here, 'page'),
    base: '/',
    plugins: [vue()],
    resolve: {
      alias: {
        '/@': join(repoRoot, 'src'),
        '/$': join(repoRoot, 'src/modules'),
        '/#': join(repoRoot, 'src/plugins'),
      },
    },
    build: { outDir, emptyOutDir: true, target: 'es2020', reportCompressedSize: false, chunkSizeWarningLimit: 8192, minify: process.env.BENCH_MINIFY !== '0' },
  })
}

/** One fresh page drawing one kind of table: milliseconds, heap bytes held by the table, nodes,
 * and the tags drawn (both kinds must draw the same, or the comparison is unfair). */
async function measure(browser, url, kind) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } })
  try {
    const page = await context.newPage()
    await page.goto(`${url}/?kind=${kind}`)
    await page.waitForFunction(() => window.__ready === true)
    const cdp = await context.newCDPSession(page)
    await cdp.send('Performance.enable')
    const metrics = async () => {
      await cdp.send('HeapProfiler.collectGarbage')
      const { metrics: list } = await cdp.send('Performance.getMetrics')
      return Object.fromEntries(list.map((m) => [m.name, m.value]))
    }
    const before = await metrics()
    const drawn = await page.evaluate(() => window.__draw())
    const after = await metrics()
    if (drawn.rows !== 1000) throw new Error(`${kind}: ${drawn.rows} rows drawn, not 1000`)
    if (drawn.tags !== 3000) throw new Error(`${kind}: ${drawn.tags} dictionary tags drawn, not 3000`)
    return { ms: drawn.ms, heap: after.JSHeapUsedSize - before.JSHeapUsedSize, nodes: after.Nodes }
  } finally {
    await context.close()
  }
}

async function main() {
  await buildPage()
  const server = createStaticServer(outDir)
  const url = await server.listen()
  const chrome = await launchBrowser()
  const browser = chrome.browser
  const runs = { el: [], cl: [] }
  try {
    for (let r = 0; r < WARM_UP; r++) for (const kind of ['el', 'cl']) await measure(browser, url, kind)
    // Pairs, each kind first in every other round: a busy moment of the machine hits both sides
    // of one round, and neither side is always the one drawn second.
    for (let r = 0; r < RUNS; r++) {
      const order = r % 2 ? ['cl', 'el'] : ['el', 'cl']
      for (const kind of order) runs[kind].push(await measure(browser, url, kind))
    }
  } finally {
    await chrome.close()
    await server.close()
  }

  const pick = (kind, key) => runs[kind].map((x) => x[key])
  const figures = Object.fromEntries(
    Object.keys(runs).map((kind) => [kind, { ms: median(pick(kind, 'ms')), heap: median(pick(kind, 'heap')), nodes: median(pick(kind, 'nodes')) }]),
  )
  const ratio = Object.fromEntries(['ms', 'heap', 'nodes'].map((key) => [key, roundRatios(pick('cl', key), pick('el', key))]))
  const spread = ({ value, spread: s }) => `${value.toFixed(2)} (${s.min.toFixed(2)}–${s.max.toFixed(2)})`
  const row = (name, ms, heap, nodes) => `${name.padEnd(24)}${ms.padStart(18)}${heap.padStart(18)}${nodes.padStart(18)}`
  console.log(`== table: cl-table against a bare Element Plus table, 1,000 rows × 10 columns (3 as dictionary tags), ${RUNS} rounds in pairs after ${WARM_UP} warm-up`)
  console.log(row('', 'time to drawn', 'script heap', 'DOM nodes'))
  const { el, cl } = figures
  console.log(row('Element Plus table', `${el.ms.toFixed(0)} ms`, `${(el.heap / 1048576).toFixed(1)} MiB`, String(el.nodes)))
  console.log(row('cl-table', `${cl.ms.toFixed(0)} ms`, `${(cl.heap / 1048576).toFixed(1)} MiB`, String(cl.nodes)))
  console.log(row('cl ÷ bare, per round', spread(ratio.ms), spread(ratio.heap), spread(ratio.nodes)))
  console.log('  (median of the rounds\' ratios, min–max in brackets)')
  const write = (figure, r, bound) => writeFigure({ area: 'table', figure, ...atMost(r.value, bound), spread: r.spread })
  write('time to drawn, cl-table ÷ bare table', ratio.ms, 1.1)
  write('script heap, cl-table ÷ bare table', ratio.heap, 1.1)
  write('DOM nodes, cl-table ÷ bare table', ratio.nodes, 1.05)
}

main().catch((err) => {
  console.error(err)
  process.exit(1)
})
