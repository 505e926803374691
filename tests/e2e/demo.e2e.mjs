// The demo module's views as a server menu or a link reaches them: the route-parameter view and the
// CRUD showcase with its goods and the source of a section.
import assert from 'node:assert/strict'
import { crudRows, openSignedIn, waitFor } from './lib/harness.mjs'
import { openAdmin } from './lib/system-pages.mjs'
import { DEMO_MENUS } from './region.e2e.mjs'

export const tests = [
  {
    name: 'the route-parameter view shows its parameters and opens itself with others',
    async run(ctx) {
      const { page } = await openSignedIn(ctx, '/demo/test/route/7/abc')
      const cells = page.locator('.demo-route .el-descriptions__content')
      await cells.first().waitFor()
      assert.deepEqual((await cells.allTextContents()).map((s) => s.trim()), ['7', 'abc'])
      await page.locator('.demo-route button:has-text("链接2")').click()
      await page.waitForURL(/\/demo\/test\/route\/\d+$/)
      const id = page.url().match(/route\/(\d+)$/)[1]
      assert.ok(Number(id) >= 0 && Number(id) <= 100)
      await waitFor(async () => (await cells.allTextContents()).map((s) => s.trim()).join() === `${id},无`, { what: 'the new parameters' })
    },
  },
  {
    name: 'the CRUD showcase lists the goods and shows a section\'s source as text',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/demo/crud', { menus: DEMO_MENUS })
      const basic = page.locator('.demo-crud__section', { hasText: '基础' }).first()
      await basic.waitFor()
      const rows = await crudRows(page, { scope: '.demo-crud__section:has-text("基础") .cl-crud' })
      assert.ok(rows.some((r) => r.includes('title-1')))
      await basic.locator('.demo-code').click()
      const code = page.locator('.demo-code__text:visible').last()
      await code.waitFor()
      assert.match(await code.textContent(), /useCrud\(\{ service: service\.demo\.goods \}/)
    },
  },
]
