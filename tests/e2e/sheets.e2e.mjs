// Spreadsheets on a CRUD page as an operator uses them: a workbook imports into the table (one add
// per row) and the table exports to a file that reads back with the rows and labels it shows;
// dates in any format, other workbook kinds, a header row alone, and files too wide to show.
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import XLSX from 'xlsx'
import { crudRows, messageShown, messagesShown, openSignedIn, waitFor } from './lib/harness.mjs'
import { zipBomb } from './sheets-files.mjs'

const PERMS = ['page', 'list', 'add', 'update', 'delete', 'info'].map((op) => `demo:goods:${op}`)
const HEADER = ['标题', '价格', '库存', '状态']

async function openGoods(ctx) {
  await ctx.fixture.switches({
    perms: PERMS,
    menus: [{ id: 1, parentId: null, name: 'Excel', router: '/demo/plugins', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/demo/views/plugin-demos.vue' }],
  })
  const opened = await openSignedIn(ctx, '/demo/plugins?plugin=excel')
  await opened.page.locator('.demo-excel .el-table').waitFor()
  await waitFor(async () => (await crudRows(opened.page, { scope: '.demo-excel' })).length === 3, { what: 'the seeded goods' })
  return opened
}

/** The table's rows without the selection column. */
const tableRows = async (page) => (await crudRows(page, { scope: '.demo-excel' })).map((cells) => cells.slice(1))

function workbook(rows, bookType = 'xlsx', header = HEADER) {
  const book = XLSX.utils.book_new()
  const sheet = XLSX.utils.aoa_to_sheet([header, ...rows])
  // A record is a cell as it stands (a number with its format).
  rows.forEach((row, r) => row.forEach((v, c) => v && typeof v === 'object' && (sheet[XLSX.utils.encode_cell({ r: r + 1, c })] = v)))
  XLSX.utils.book_append_sheet(book, sheet, 'goods')
  return XLSX.write(book, { type: 'buffer', bookType })
}

const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'

/** The import table's header texts and rows (number and data columns, without the selection). */
async function importTable(page) {
  const dialog = page.locator('.cl-import-btn__dialog:visible')
  const headers = (await dialog.locator('.cl-import-btn__table th .cell').allTextContents()).map((s) => s.trim()).filter(Boolean)
  const rows = (await crudRows(page, { scope: '.cl-import-btn__dialog' })).map((r) => r.slice(1, -1))
  return { headers, rows }
}

/** Opens the import dialog and chooses `file` in its drop area. */
async function chooseSheet(page, file) {
  await page.click('.demo-excel .cl-import-btn')
  const dialog = page.locator('.cl-import-btn__dialog:visible')
  await dialog.waitFor()
  await dropArea(dialog, file)
  return dialog
}

/** Clicks the dialog's drop area and chooses `file`. */
async function dropArea(dialog, file) {
  const [chooser] = await Promise.all([dialog.page().waitForEvent('filechooser'), dialog.locator('.cl-upload__drop').click()])
  await chooser.setFiles(file)
}

export const tests = [
  {
    name: 'a workbook imports into the table, one add per row',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      const dialog = await chooseSheet(page, {
        name: 'GOODS.XLSX',
        mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
        buffer: workbook([['键盘', 199, 10, '启用'], ['鼠标', 59.5, 20, '禁用']]),
      })
      // The import table: one column per header, the rows as read.
      await dialog.locator('.cl-import-btn__table .el-table__row').first().waitFor()
      const read = await crudRows(page, { scope: '.cl-import-btn__dialog' })
      assert.deepEqual(read.map((r) => r.slice(1, 6)), [['1', '键盘', '199', '10', '启用'], ['2', '鼠标', '59.5', '20', '禁用']])

      const after = Date.now()
      await dialog.locator('.el-dialog__footer button', { hasText: '提交' }).click()
      await dialog.waitFor({ state: 'hidden' })
      const adds = (await ctx.fixture.requests('admin/demo/goods/add', { after })).map((r) => r.body)
      assert.deepEqual(adds, [{ title: '键盘', price: 199, stock: 10, status: 1 }, { title: '鼠标', price: 59.5, stock: 20, status: 0 }])
      await waitFor(async () => (await tableRows(page)).length === 5, { what: 'the imported rows in the table' })
      assert.deepEqual((await tableRows(page)).slice(3), [['键盘', '199', '10', '启用'], ['鼠标', '59.5', '20', '禁用']])
    },
  },

  {
    name: 'the export file reads back with the columns, rows and labels the table shows',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      const shown = await tableRows(page)
      assert.ok(shown.some((r) => r[3] === '禁用') && shown.some((r) => r[3] === '启用'), 'status labels in the table')
      await page.click('.demo-excel .cl-export-btn')
      const exportDialog = page.locator('.cl-export-btn__dialog')
      await exportDialog.waitFor()
      assert.deepEqual((await exportDialog.locator('.el-checkbox').allTextContents()).map((s) => s.trim()), HEADER)
      const [download] = await Promise.all([page.waitForEvent('download'), exportDialog.locator('.el-dialog__footer .el-button--primary').click()])
      assert.equal(download.suggestedFilename(), 'goods.xlsx')
      const book = XLSX.read(await readFile(await download.path()))
      assert.deepEqual(book.SheetNames, ['SheetJS'])
      const rows = XLSX.utils.sheet_to_json(book.Sheets.SheetJS, { header: 1, raw: false, defval: '' })
      assert.deepEqual(rows, [HEADER, ...shown])
    },
  },

  {
    name: 'a GBK text file imports with readable headers',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      // "标题,价格,库存,状态" and the row "键盘,199,10,启用", in GBK.
      const gbk = Buffer.from('b1eacce22cbcdbb8f12cbfe2b4e62cd7b4ccac0d0abcfcc5cc2c3139392c31302cc6f4d3c30d0a', 'hex')
      const dialog = await chooseSheet(page, { name: 'goods.CSV', mimeType: 'text/csv', buffer: gbk })
      await dialog.locator('.cl-import-btn__table .el-table__row').first().waitFor()
      const headers = (await dialog.locator('.cl-import-btn__table th .cell').allTextContents()).map((s) => s.trim())
      assert.deepEqual(headers.slice(2, 6), HEADER)
      assert.deepEqual((await crudRows(page, { scope: '.cl-import-btn__dialog' }))[0].slice(2, 6), ['键盘', '199', '10', '启用'])
    },
  },

  {
    name: 'a file that does not parse leaves nothing behind, and submitting without a file is refused',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      const dialog = await chooseSheet(page, { name: 'broken.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: Buffer.from('PK\u0003\u0004 not a workbook') })
      await waitFor(async () => (await page.evaluate(() => window.__messages.filter((m) => m.text).length)) > 0, { what: 'a message about the file' })
      assert.equal(await dialog.locator('.cl-import-btn__table .el-table__row').count(), 0)
      await dialog.locator('.el-dialog__footer button', { hasText: '提交' }).click()
      await messageShown(page, '请选择文件')
      assert.deepEqual(await ctx.fixture.requests('admin/demo/goods/add'), [])
    },
  },

  {
    name: 'dates in any format import as yyyy-mm-dd, and an OpenDocument workbook is read',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      // 2024-03-05 as a spreadsheet program stores it, in four formats operators use.
      const day = (z) => ({ t: 'n', v: 45356, z })
      // Beside them, markup and a formula's stored result: shown as text, never run.
      const markup = '<img src=x onerror="window.__ran = 1">'
      const row = [day('yyyy/m/d'), day('yyyy"年"m"月"d"日"'), day('d-mmm-yy'), day('[$-F800]dddd, mmmm dd, yyyy'), markup, { t: 'n', v: 2, f: '1+1' }]
      const dates = workbook([row], 'xlsx', ['a', 'b', 'c', 'd', 'e', 'f'])
      const dialog = await chooseSheet(page, { name: 'dates.xlsx', mimeType: XLSX_TYPE, buffer: dates })
      await dialog.locator('.cl-import-btn__table .el-table__row').first().waitFor()
      assert.deepEqual(await importTable(page), {
        headers: ['序号', 'a', 'b', 'c', 'd', 'e', 'f', '操作'],
        rows: [['1', '2024-03-05', '2024-03-05', '2024-03-05', '2024-03-05', markup, '2']],
      })
      assert.equal(await dialog.locator('.cl-import-btn__table img').count(), 0)
      assert.equal(await page.evaluate(() => window.__ran), undefined)

      await dialog.locator('.cl-import-btn__bar button', { hasText: '重新上传' }).click()
      await dropArea(dialog, { name: 'goods.ods', mimeType: 'application/vnd.oasis.opendocument.spreadsheet', buffer: workbook([['键盘', 199, 10, '启用']], 'ods') })
      await waitFor(async () => (await importTable(page)).rows.length === 1, { what: 'the OpenDocument rows' })
      assert.deepEqual((await importTable(page)).rows, [['1', '键盘', '199', '10', '启用']])
      assert.deepEqual((await messagesShown(page)).filter((m) => m.text.includes('错误')), [])
    },
  },

  {
    name: 'a header row alone shows an empty table with its columns',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      const dialog = await chooseSheet(page, { name: 'goods.xlsx', mimeType: XLSX_TYPE, buffer: workbook([]) })
      await dialog.locator('.cl-import-btn__table').waitFor()
      const { headers, rows } = await importTable(page)
      assert.deepEqual(headers, ['序号', ...HEADER, '操作'])
      assert.deepEqual(rows, [])
      assert.match(await dialog.locator('.el-pagination__total').textContent(), /0/)
      assert.deepEqual((await messagesShown(page)).filter((m) => m.text.includes('错误')), [])
    },
  },

  {
    name: 'a workbook with 16,384 header cells and a text file with 200,000 columns are refused at once with the reason',
    async run(ctx) {
      const { page } = await openGoods(ctx)
      const header = Array.from({ length: 16_384 }, (_, i) => `列${i + 1}`)
      const wide = workbook([['1']], 'xlsx', header)
      const dialog = await chooseSheet(page, { name: 'wide.xlsx', mimeType: XLSX_TYPE, buffer: wide })
      await messageShown(page, 'wide.xlsx文件格式错误：列数不能超过 1000', { timeout: 60_000 })
      const text = Buffer.from(Array.from({ length: 200_000 }, (_, i) => `c${i}`).join(',') + '\r\n1,2\r\n')
      await dropArea(dialog, { name: 'wide.csv', mimeType: 'text/csv', buffer: text })
      await messageShown(page, 'wide.csv文件格式错误：列数不能超过 1000', { timeout: 60_000 })
      assert.equal(await dialog.locator('.cl-import-btn__table').count(), 0)
      // The dialog stays usable: a proper file still imports.
      await dropArea(dialog, { name: 'goods.xlsx', mimeType: XLSX_TYPE, buffer: workbook([['键盘', 199, 10, '启用']]) })
      await waitFor(async () => (await importTable(page)).rows.length === 1, { what: 'the rows of the proper file' })
    },
  },

  {
    name: 'a zip bomb (under a megabyte, 250 MB unpacked) is refused at once with the reason',
    async run(ctx) {
      const bomb = await zipBomb()
      assert.ok(bomb.length < 1_000_000, `the bomb is ${bomb.length} bytes`)
      const { page } = await openGoods(ctx)
      const dialog = await chooseSheet(page, { name: 'bomb.xlsx', mimeType: XLSX_TYPE, buffer: bomb })
      await messageShown(page, 'bomb.xlsx文件格式错误：表格内容过多', { timeout: 30_000 })
      assert.equal(await dialog.locator('.cl-import-btn__table').count(), 0)
    },
  },
]
