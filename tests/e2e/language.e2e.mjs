// The language switch in the top bar stores "locale", reloads, and the next request says so.
import assert from 'node:assert/strict'
import { openConsole, signedInStorage, waitFor } from './lib/harness.mjs'

export const tests = [
  {
    name: 'switching to English stores "locale" and the next request carries language "en"',
    async run({ browser, consoleUrl, fixture, track }) {
      // A home page that exists whatever views are in the tree: a framed address.
      await fixture.switches({
        menus: [{ id: 1, parentId: null, name: '首页', router: '/home', type: 1, orderNum: 1, isShow: true, viewPath: fixture.url + '/__fixture/state' }],
      })
      const { storage, raw } = await signedInStorage(fixture)
      const { context, page } = await openConsole(browser, consoleUrl, { storage, raw })
      track(context)
      await page.waitForSelector('.i18n-switch', { state: 'visible', timeout: 30000 })
      const before = await fixture.journal()
      assert.ok(before.length > 0 && before.every((e) => e.language === 'zh-cn'), 'requests so far in zh-cn')

      await page.click('.i18n-switch')
      const clickedAt = Date.now()
      await Promise.all([
        page.waitForEvent('load', { timeout: 30000 }),
        page.click('.i18n-switch__popper >> text=English'),
      ])
      assert.equal(await page.evaluate(() => localStorage.getItem('locale')), '"en"')
      const after = await waitFor(
        async () => {
          const j = (await fixture.journal()).filter((e) => e.time > clickedAt)
          return j.length ? j : null
        },
        { what: 'a request after the reload' },
      )
      assert.equal(after[0].language, 'en')
      assert.ok(after.every((e) => e.language === 'en'))
    },
  },
]
