// Figures (never pass/fail) for the console's file work, in headless Chromium against the fixture
// server and the built console (dist/): a 50,000-row workbook and a 50,000-row GBK text file read
// into the import table (time until the table shows, longest stall of the page meanwhile), and a
// 100 MB upload to the fixture's own upload address (throughput, peak page heap).
//
//   node bench/files/run.mjs        (after npm run build)
import { join } from 'node:path'
import XLSX from 'xlsx'
import { launchBrowser } from '../../tests/e2e/lib/browser.mjs'
import { startFixture } from '../../tests/e2e/lib/fixture.mjs'
import { createStaticServer } from '../../tests/e2e/lib/static-server.mjs'
import { openSignedIn, waitFor } from '../../tests/e2e/lib/harness.mjs'

const ROWS = 50_000
const UPLOAD_BYTES = 100_000_000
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

/** Starts counting the page's longest pause between 10 ms heartbeats. */
const watchStalls = (page) =>
  page.evaluate(() => {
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

async function importFigures(ctx) {
  await ctx.fixture.switches({
    perms: ['page', 'add'].map((op) => `demo:goods:${op}`),
    menus: [{ id: 1, parentId: null, name: 'Excel', router: '/demo/plugins', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/demo/views/plugin-demos.vue' }],
  })
  const files = [
    ['workbook (xlsx)', { name: 'goods.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: workbook() }],
    ['GBK text (csv)', { name: 'goods.csv', mimeType: 'text/csv', buffer: gbkText() }],
  ]
  for (const [what, file] of files) {
    const { page, context } = await openSignedIn(ctx, '/demo/plugins?plugin=excel')
    await page.locator('.demo-excel .cl-import-btn').click()
    const dialog = page.locator('.cl-import-btn__dialog:visible')
    await dialog.waitFor()
    await watchStalls(page)
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), dialog.locator('.cl-upload__drop').click()])
    const started = Date.now()
    await chooser.setFiles(file)
    await dialog.locator('.cl-import-btn__table .el-table__row').first().waitFor({ timeout: 120_000 })
    const took = Date.now() - started
    const total = await dialog.locator('.el-pagination__total').textContent()
    const stall = await page.evaluate(() => window.__stall)
    console.log(`import ${what}, ${ROWS} rows, ${(file.buffer.length / 1e6).toFixed(1)} MB: table shown after ${ms(took)} (${total.trim()}); longest page stall ${ms(stall)}`)
    await context.close()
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
