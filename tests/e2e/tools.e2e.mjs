// The identifier tool: each press adds one new time-ordered identifier.
import assert from 'node:assert/strict'
import { openSignedIn, waitFor } from './lib/harness.mjs'

export const tests = [
  {
    name: 'generates increasing version 7 identifiers',
    async run(ctx) {
      const { page } = await openSignedIn(ctx, '/tools/uuid')
      const button = page.locator('.uuid-tool__make')
      await button.waitFor()
      assert.equal(await page.locator('.uuid-tool__item').count(), 0)
      for (let i = 0; i < 3; i++) await button.click()
      await waitFor(async () => (await page.locator('.uuid-tool__item').count()) === 3, { what: 'three identifiers' })
      const ids = (await page.locator('.uuid-tool__item').allTextContents()).map((s) => s.trim())
      for (const id of ids) assert.match(id, /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/)
      assert.equal(new Set(ids).size, 3)
      assert.deepEqual([...ids].sort(), ids)
    },
  },
]
