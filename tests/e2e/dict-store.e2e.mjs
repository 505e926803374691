// The dictionary store's loading as the built console does it: all types at start when a token is
// stored, nothing without one.
import assert from 'node:assert/strict'
import { openConsole, openSignedIn, preloadHidden, systemEntry } from './lib/harness.mjs'

const DATA = 'admin/dict/info/data'

export const tests = [
  {
    name: 'dictionaries: a start with a stored token asks once for all types',
    async run(ctx) {
      const { page } = await openSignedIn(ctx, '/')
      const first = await ctx.fixture.request(DATA)
      assert.equal(first.method, 'POST')
      assert.deepEqual(first.body, {})
      await page.waitForSelector('.b-menu')
      await preloadHidden(page)
      assert.equal((await ctx.fixture.requests(DATA)).length, 1)
    },
  },
  {
    name: 'dictionaries: the sign-in page asks for none',
    async run({ browser, consoleUrl, fixture, track }) {
      const { context, page } = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]) },
        path: '/',
      })
      track(context)
      await page.waitForSelector('.login-page__submit')
      await preloadHidden(page)
      assert.deepEqual(await fixture.requests(DATA), [])
    },
  },
]
