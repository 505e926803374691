// Figures (never pass/fail) for the console's file work, in headless Chromium against the fixture
// server and the built console (dist/): a 50,000-row workbook and a 50,000-row GBK text file read
// into the import table (time until the table shows, longest stall of the page meanwhile), and a
// 100 MB upload to the fixture's own upload address (throughput, peak page heap). Each figure is
// also appended to build/bench/figures.jsonl with its goal, for the summary at the end of the bench.
//
//   node bench/files/run.mjs        (after npm run build; BENCH_ROUNDS imports of each file, default 3)
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import XLSX from 'xlsx'
import { atMost, median, writeFigure } from '../figures.mjs'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { startFixture } from '../../tests/e2e/lib/fixture.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { openSignedIn, waitFor } from '../../tests/e2e/lib/harness.mjs'

const ROWS = 50_000
const UPLOAD_BYTES = 100_000_000
const ROUNDS = Number(process.env.BENCH_ROUNDS) || 3
const repo = join(import.meta.dirname, '..', '..')

// GBK bytes of the words the text file is made of.
const GBK = {
  标题: 'b1eacce2', 价格: 'bcdbb8f1', 库存: 'bfe2b4e6', 状态: 'd7b4ccac',
  键盘: 'bcfcc5cc', 鼠标: 'caf3b1ea', 显示器: 'cfd4cabec6f7', 耳机: 'b6fabbfa', 启用: 'c6f4d3c3', 禁用: 'bdfbd3c3',
}
const NAMES = ['键盘', '鼠标', '显示器', '耳机']
const HEADER = ['标题', '价格', '库存', '状态']
const row = (i) => [`${NAMES[i % 4]}${i}`, String((i % 1000) + 0.5), String(i % 97), i % 3 ? '启用' : '禁用']

function workbook() {
  const book = XLSX.utils.book_new()
  const rows = [HEADER]
  for (let i = 0; i < ROWS; i++) rows.push(row(i))
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), 'goods')
  return XLSX.write(book, { type: 'buffer', bookType: 'xlsx' })
}

function gbkText() {
  const word = (w) => (GBK[w] ? Buffer.from(GBK[w], 'hex') : null)
  const cell = (text) => {
    const name = NAMES.find((n) => text.startsWith(n))
    return name ? Buffer.concat([word(name), Buffer.from(text.slice(name.length))]) : word(text) ?? Buffer.from(text)
  }
  const line = (cells) => Buffer.concat([...cells.flatMap((c, i) => (i ? [Buffer.from(','), cell(c)] : [cell(c)])), Buffer.from('\r\n')])
  const lines = [line(HEADER)]
  for (let i = 0; i < ROWS; i++) lines.push(line(row(i)))
  return Buffer.concat(lines)
}

/** Starts counting the page's longest pause between 10 ms heartbeats, and noting the frames
 * that took over 100 ms with what ran in them (where the page's time went). */
const watchStalls = (page) =>
  page.evaluate(() => {
    window.__frames = []
    window.__frameWatch?.disconnect()
    window.__frameWatch = new PerformanceObserver((list) => {
      for (const f of list.getEntries()) {
        if (f.duration < 100) continue
        const scripts = f.scripts.map((s) => `${s.invoker.replace(/^https?:\/\/[^ ]*\//, '')} ${Math.round(s.duration)}`)
        const layout = f.styleAndLayoutStart ? Math.round(f.startTime + f.duration - f.styleAndLayoutStart) : 0
        window.__frames.push(`${Math.round(f.duration)} ms [${scripts.join(', ') || 'no script'}; style and layout ${layout}]`)
      }
    })
    window.__frameWatch.observe({ type: 'long-animation-frame' })
    window.__stall = 0
    let last = performance.now()
    clearInterval(window.__beat)
    window.__beat = setInterval(() => {
      const now = performance.now()
      window.__stall = Math.max(window.__stall, now - last)
      last = now
    }, 10)
  })

const ms = (n) => `${Math.round(n)} ms`

/** Waits until the page has had no long task for a second (the demo page loads its charts and
 * editors lazily, and their start would otherwise count as the import's stall). */
const quiet = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        let timer = setTimeout(done, 1000)
        const give = setTimeout(done, 20_000)
        const observer = new PerformanceObserver(() => {
          clearTimeout(timer)
          timer = setTimeout(done, 1000)
        })
        observer.observe({ type: 'longtask' })
        function done() {
          observer.disconnect()
          clearTimeout(timer)
          clearTimeout(give)
          resolve()
        }
      }),
  )

// Goals of the import: the table within 3 s, and the page never held for more than 500 ms.
const TABLE_GOAL_S = 3
const STALL_GOAL_MS = 500

async function importFigures(ctx) {
  await ctx.fixture.switches({
    perms: ['page', 'add'].map((op) => `demo:goods:${op}`),
    menus: [{ id: 1, parentId: null, name: 'Excel', router: '/demo/plugins', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/demo/views/plugin-demos.vue' }],
  })
  // Chosen from disk as an operator does: a file handed over as bytes would be rebuilt by the
  // test driver's own script on the page, and that would count as the page's stall.
  const folder = mkdtempSync(join(tmpdir(), 'bench-files-'))
  const files = [
    ['workbook (xlsx)', 'goods.xlsx', workbook()],
    ['GBK text (csv)', 'goods.csv', gbkText()],
  ]
  try {
    for (const [what, name, bytes] of files) {
      const path = join(folder, name)
      writeFileSync(path, bytes)
      const times = []
      const stalls = []
      for (let round = 0; round < ROUNDS; round++) {
        const { page, context } = await openSignedIn(ctx, '/demo/plugins?plugin=excel')
        await page.locator('.demo-excel .cl-import-btn').click()
        const dialog = page.locator('.cl-import-btn__dialog:visible')
        await dialog.waitFor()
        await page.waitForLoadState('networkidle')
        await quiet(page)
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), dialog.locator('.cl-upload__drop').click()])
        await watchStalls(page)
        const started = Date.now()
        await chooser.setFiles(path)
        await dialog.locator('.cl-import-btn__table .el-table__row').first().waitFor({ timeout: 120_000 })
        times.push(Date.now() - started)
        // The page settles after the first row shows (the pager, the dialog's new width): wait a little.
        await page.waitForTimeout(500)
        stalls.push(await page.evaluate(async () => {
          await new Promise((resolve) => setTimeout(resolve, 50))
          return window.__stall
        }))
        const total = await dialog.locator('.el-pagination__total').textContent()
        console.log(`import ${what}, ${ROWS} rows, ${(bytes.length / 1e6).toFixed(1)} MB: table shown after ${ms(times.at(-1))} (${total.trim()}); longest page stall ${ms(stalls.at(-1))}`)
        for (const frame of await page.evaluate(() => window.__frames)) console.log(`    long frame ${frame}`)
        await context.close()
      }
      const figure = (name, value, bound, digits) => writeFigure({ area: 'import', figure: `${what}, ${ROWS} rows: ${name}`, ...atMost(value, bound, digits) })
      figure('table shown, s (median)', median(times) / 1000, TABLE_GOAL_S, 2)
      figure(`longest page stall, ms (worst of ${ROUNDS})`, Math.max(...stalls), STALL_GOAL_MS, 0)
    }
  } finally {
    rmSync(folder, { recursive: true, force: true })
  }
}

async function uploadFigures(ctx) {
  await ctx.fixture.switches({ perms: ['page', 'list', 'add'].flatMap((op) => [`space:type:${op}`, `space:info:${op}`]) })
  const { page, context } = await openSignedIn(ctx, '/space/list')
  await page.locator('.cl-view-group__item', { hasText: '文档' }).click()
  await page.locator('.cl-upload-space-inner__empty').waitFor()
  const cdp = await context.newCDPSession(page)
  await cdp.send('Performance.enable')
  const heap = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'JSHeapUsedSize').value
  const before = await heap()
  let peak = before
  let sampling = true
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, await heap())
      await new Promise((r) => setTimeout(r, 50))
    }
  })()
  // The file is made before the clock starts: only the upload itself is measured.
  await page.evaluate((size) => {
    window.__large = new DataTransfer()
    window.__large.items.add(new File([new Uint8Array(size)], 'large.bin', { type: 'application/octet-stream' }))
  }, UPLOAD_BYTES)
  await watchStalls(page)
  const started = Date.now()
  await page.evaluate(() => {
    document.querySelector('.cl-upload-space-inner__body').dispatchEvent(new DragEvent('drop', { dataTransfer: window.__large, bubbles: true, cancelable: true }))
  })
  await waitFor(async () => (await ctx.fixture.requests('admin/space/info/add')).length > 0, { timeout: 300_000, what: 'the upload to finish' })
  const took = (Date.now() - started) / 1000
  sampling = false
  await sampler
  const stall = await page.evaluate(() => window.__stall)
  const mb = (n) => `${(n / 1e6).toFixed(1)} MB`
  console.log(`upload ${mb(UPLOAD_BYTES)} to the local fixture: ${took.toFixed(2)} s, ${(UPLOAD_BYTES / 1e6 / took).toFixed(1)} MB/s; page heap ${mb(before)} before, peak ${mb(peak)}; longest page stall ${ms(stall)}`)
  writeFigure({ area: 'upload', figure: '100 MB upload to the local fixture, MB/s', value: Number((UPLOAD_BYTES / 1e6 / took).toFixed(1)) })
  writeFigure({ area: 'upload', figure: '100 MB upload: page heap growth, MB', value: Number(((peak - before) / 1e6).toFixed(1)) })
  await context.close()
}

console.log('== console: spreadsheet import and upload (headless Chromium, fixture server)')
const site = createStaticServer(join(repo, 'dist'))
const consoleUrl = await site.listen()
const fixture = await startFixture()
const chrome = await launchBrowser()
try {
  const ctx = { browser: chrome.browser, consoleUrl, fixture, track: () => {} }
  await importFigures(ctx)
  await fixture.reset()
  await uploadFigures(ctx)
} finally {
  await chrome.close()
  await fixture.stop()
  await site.close()
}
