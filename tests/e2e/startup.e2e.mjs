// Start-up of a console window: preload screen, stored systems and tokens, first requests.
import assert from 'node:assert/strict'
import { messageShown, messagesShown, openConsole, preloadHidden, sysConfig, systemEntry, waitFor } from './lib/harness.mjs'

export const tests = [
  {
    name: 'boots, fills the preload texts and fades the preload screen',
    async run({ browser, consoleUrl, track }) {
      const { context, page, logs } = await openConsole(browser, consoleUrl)
      track(context)
      await preloadHidden(page)
      assert.equal(await page.title(), 'zorvik')
      assert.equal(await page.textContent('.preload__name'), 'zorvik')
      assert.equal(await page.textContent('.preload__title'), '正在加载资源...')
      assert.equal(await page.getAttribute('.preload_title', 'data-zorvik-drag-region'), '')
      assert.equal(await page.getAttribute('html', 'lang'), 'en')
      assert.ok(await page.isVisible('.app-bar'), 'title bar shown')
      // Once faded it leaves the rendering: nothing of it is drawn or animated any more.
      await waitFor(
        () =>
          page.evaluate(() => {
            const el = document.getElementById('Loading')
            return getComputedStyle(el).display === 'none' && el.getAnimations({ subtree: true }).length === 0
          }),
        { what: 'the faded preload screen to leave the rendering' },
      )
      // No systems stored yet: the normal first state, no error; the sign-in page asks for them.
      await page.locator('.config-import__first').waitFor()
      assert.ok(!(await messagesShown(page)).some((m) => m.text.includes('系统配置加载失败')))
      assert.ok(!logs.some((l) => l.startsWith('pageerror') || l.includes('启动失败')), logs.join('\n'))
    },
  },
  {
    name: 'with "locale" en the preload lines are English',
    async run({ browser, consoleUrl, track }) {
      const { context, page } = await openConsole(browser, consoleUrl, { storage: { locale: 'en' } })
      track(context)
      await preloadHidden(page)
      assert.equal(await page.textContent('.preload__title'), 'Loading resources...')
      assert.equal(
        await page.textContent('.preload__sub-title'),
        'It may take some time for the initial resource loading. Please wait patiently.',
      )
    },
  },
  {
    name: 'a stored token fetches person and permmenu before the first page resolves',
    async run({ browser, consoleUrl, fixture, track }) {
      const pair = await fixture.token()
      await fixture.switches({ latency: { 'admin/base/comm/permmenu': 700 } })
      const { context, page } = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]), token: pair.token, refreshToken: pair.refreshToken },
        raw: { token_deadtime: String(Date.now() + 3600e3), refreshToken_deadtime: String(Date.now() + 7200e3) },
      })
      track(context)
      await preloadHidden(page)
      const hiddenAt = await page.evaluate(() => window.__hiddenAt)
      const journal = await fixture.journal()
      const permmenu = journal.find((e) => e.path === '/zorvik/admin/base/comm/permmenu')
      const person = journal.find((e) => e.path === '/zorvik/admin/base/comm/person')
      assert.ok(permmenu && person, 'person and permmenu requested: ' + journal.map((e) => e.path).join(', '))
      assert.ok(hiddenAt >= permmenu.answered, `preload faded ${permmenu.answered - hiddenAt} ms before permmenu answered`)
      for (const e of [permmenu, person]) {
        assert.equal(e.authorization, pair.token)
        assert.equal(e.language, 'zh-cn')
      }
      assert.equal(new URL(page.url()).pathname === '/login', false, 'stays in the console')
    },
  },
  {
    name: 'without a token nothing is fetched and the sign-in page opens',
    async run({ browser, consoleUrl, fixture, track }) {
      const { context, page } = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]) },
      })
      track(context)
      await preloadHidden(page)
      await waitFor(async () => new URL(page.url()).pathname === '/login', { what: '/login' })
      const paths = (await fixture.journal()).map((e) => e.path)
      assert.ok(!paths.includes('/zorvik/admin/base/comm/permmenu'), paths.join(', '))
      // The first system became the chosen one.
      const info = await page.evaluate(() => JSON.parse(localStorage.getItem('sys_info')))
      assert.equal(info.value, fixture.url)
    },
  },
  {
    name: 'a system list with entries that are not systems still starts, on the valid system',
    async run({ browser, consoleUrl, fixture, track }) {
      const pair = await fixture.token()
      const list = [null, 5, 'x', { systemId: 9 }, { systemId: 8, value: 3 }, systemEntry(fixture.url, { systemId: 2 })]
      const { context, page, logs } = await openConsole(browser, consoleUrl, {
        storage: { token: pair.token, refreshToken: pair.refreshToken },
        raw: {
          sys_config: sysConfig(list),
          token_deadtime: String(Date.now() + 3600e3),
          refreshToken_deadtime: String(Date.now() + 7200e3),
        },
      })
      track(context)
      await preloadHidden(page)
      assert.ok(!logs.some((l) => l.includes('启动失败')), logs.join('\n'))
      await waitFor(async () => (await fixture.journal()).some((e) => e.path.endsWith('/permmenu')), {
        what: 'permmenu at the fixture (the chosen system)',
      })
    },
  },
  {
    name: 'an expired access token is refreshed once before the start-up requests',
    async run({ browser, consoleUrl, fixture, track }) {
      const pair = await fixture.token()
      const { context, page } = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]), token: pair.token, refreshToken: pair.refreshToken },
        raw: { token_deadtime: String(Date.now() + 1500), refreshToken_deadtime: String(Date.now() + 7200e3) },
      })
      track(context)
      await preloadHidden(page)
      const journal = await fixture.journal()
      const refreshes = journal.filter((e) => e.path.endsWith('/refreshToken'))
      assert.equal(refreshes.length, 1, journal.map((e) => e.path).join(', '))
      const permmenu = journal.find((e) => e.path.endsWith('/permmenu'))
      assert.ok(permmenu.time >= refreshes[0].answered)
      assert.notEqual(permmenu.authorization, pair.token)
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('token')))
      assert.equal(stored, permmenu.authorization)
    },
  },
  {
    name: 'the sign-in window loads only what the sign-in page draws; the first page beyond it loads the rest, ahead of the console\'s own styles',
    async run({ browser, consoleUrl, fixture, track }) {
      // What the window has: registered widgets, the chart library's script, the widget library's
      // table styles, and any tag left unresolved (a widget the page names but never got).
      const inventory = (page) =>
        page.evaluate(() => {
          const app = document.querySelector('#app').__vue_app__
          const sheets = [...document.styleSheets]
          const ruleAt = (prefix) => sheets.findIndex((s) => [...s.cssRules].some((r) => r.selectorText?.startsWith(prefix)))
          return {
            table: !!app.component('ElTable'),
            crudTable: !!app.component('cl-table'),
            chart: performance.getEntriesByType('resource').some((e) => /\/chart-[^/]*\.js$/.test(e.name)),
            libraryStyles: ruleAt('.el-transfer'),
            ownStyles: ruleAt('.app-root'),
            unresolved: [...document.querySelectorAll('*')].map((e) => e.localName).filter((n) => /^(el|cl)-/.test(n)),
            overlay: getComputedStyle(document.querySelector('.el-overlay') ?? document.body).position,
          }
        })

      // Nothing imported yet: the sign-in page opens its configuration dialog at once.
      const signIn = await openConsole(browser, consoleUrl, { path: '/login' })
      track(signIn.context)
      await signIn.page.waitForSelector('.el-dialog textarea', { state: 'visible' })
      // Past the moment a background load would start.
      await signIn.page.waitForTimeout(2500)
      const first = await inventory(signIn.page)
      assert.deepEqual(first.unresolved, [])
      assert.equal(first.overlay, 'fixed', 'the dialog is styled')
      assert.deepEqual([first.table, first.crudTable, first.chart, first.libraryStyles], [false, false, false, -1], JSON.stringify(first))

      const pair = await fixture.token()
      const main = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]), token: pair.token, refreshToken: pair.refreshToken },
        raw: { token_deadtime: String(Date.now() + 3600e3), refreshToken_deadtime: String(Date.now() + 7200e3) },
      })
      track(main.context)
      await preloadHidden(main.page)
      await main.page.waitForSelector('.app-topbar')
      const later = await inventory(main.page)
      assert.deepEqual(later.unresolved, [])
      assert.deepEqual([later.table, later.crudTable], [true, true])
      assert.ok(later.libraryStyles >= 0 && later.libraryStyles < later.ownStyles, JSON.stringify(later))
    },
  },
]
