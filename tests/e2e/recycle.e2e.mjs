// The recycle bin as an operator uses it: deleted data shown as text (markup included), a record
// restored after the question, and the batch restore waiting for a selection.
import assert from 'node:assert/strict'
import { crudRows, messageShown, waitFor } from './lib/harness.mjs'
import { answerBox, openAdmin } from './lib/system-pages.mjs'

const BIN = 'admin/recycle/data'
const row = (page, text) => page.locator('.cl-table .el-table__body-wrapper tr.el-table__row', { hasText: text }).first()

export const tests = [
  {
    name: 'shows deleted markup as text, and the batch restore waits for a selection',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/recycle')
      assert.equal((await crudRows(page)).length, 3)
      const batch = page.locator('.cl-crud button:has-text("批量恢复")')
      assert.equal(await batch.isDisabled(), true)

      // The rich-text record's markup is text in the cell and in the pop-over; nothing of it runs.
      const cell = row(page, '/admin/base/sys/param/delete').locator('.cl-code-json__line').first()
      assert.match(await cell.textContent(), /<img src=x onerror=/)
      await cell.hover()
      const pop = page.locator('.cl-code-json__popper:visible').last()
      await pop.waitFor()
      assert.match(await pop.textContent(), /<b>公告<\/b>/)
      assert.equal(await page.locator('.cl-code-json__popper img').count(), 0)
      assert.equal(await page.evaluate(() => window.__recycleXss), undefined)
    },
  },
  {
    name: 'restores one record after asking; declining sends nothing',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/recycle')
      await crudRows(page)
      await row(page, '运营').locator('button:has-text("恢复")').click()
      assert.equal(await answerBox(page, '取消'), '此操作将恢复被删除的数据，是否继续？')
      const after = Date.now()
      await row(page, '运营').locator('button:has-text("恢复")').click()
      await answerBox(page, '确定')
      const req = await ctx.fixture.request(`${BIN}/restore`, { after })
      assert.deepEqual(req.body, { ids: [3] })
      assert.equal((await ctx.fixture.requests(`${BIN}/restore`)).length, 1)
      await messageShown(page, '数据恢复成功')
      await waitFor(async () => (await crudRows(page)).length === 2, { what: 'the table to reload' })
      assert.ok((await ctx.fixture.records('admin/demo/goods')).some((g) => g.id === 93))
    },
  },
  {
    name: 'restores the selected rows in one request',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/sys/recycle')
      await crudRows(page)
      for (const text of ['运营', '/admin/user/info/delete']) await row(page, text).locator('.el-checkbox').first().click()
      const after = Date.now()
      await page.locator('.cl-crud button:has-text("批量恢复")').click()
      await answerBox(page, '确定')
      const req = await ctx.fixture.request(`${BIN}/restore`, { after })
      assert.deepEqual([...req.body.ids].sort(), [2, 3])
      await waitFor(async () => (await crudRows(page)).length === 1, { what: 'the table to reload' })
    },
  },
]
