// The title bar and the window switch, with a recorded stand-in of the shell's page API.
import assert from 'node:assert/strict'
import { fakeShell, openConsole, openSignedIn, waitFor } from './lib/harness.mjs'

const calls = (page) => page.evaluate(() => window.__shellCalls)
const shellIn = (label) => ({ script: fakeShell.script, arg: label })

/** The selectors (last visible match of each) that are not what a click on their centre or near
 * one of their corners reaches: something lies over them there. */
const covered = (page, selectors) =>
  page.evaluate((list) => {
    const out = []
    for (const sel of list) {
      const el = [...document.querySelectorAll(sel)].filter((e) => e.getClientRects().length > 0).pop()
      if (!el) {
        out.push(`${sel}: not shown`)
        continue
      }
      const r = el.getBoundingClientRect()
      const d = Math.min(2, r.width / 4, r.height / 4)
      const points = [
        [r.left + r.width / 2, r.top + r.height / 2],
        [r.left + d, r.top + d],
        [r.right - d, r.top + d],
        [r.left + d, r.bottom - d],
        [r.right - d, r.bottom - d],
      ]
      for (const [x, y] of points) {
        const hit = document.elementFromPoint(x, y)
        if (!hit || !el.contains(hit)) out.push(`${sel} at ${Math.round(x)},${Math.round(y)}: ${hit?.className?.baseVal ?? hit?.className}`)
      }
    }
    return out
  }, selectors)

/** Waits until none of the selectors is covered anywhere (animations may still be moving them). */
async function uncovered(page, selectors, what) {
  let last
  try {
    await waitFor(async () => (last = await covered(page, selectors)).length === 0, { what })
  } catch (err) {
    throw new Error(`${what}: ${last.join('; ')}`, { cause: err })
  }
}

const BAR_BUTTONS = ['.app-bar__min', '.app-bar__max', '.app-bar__close']

export const tests = [
  {
    name: 'in "main": system label, minimise, maximise and close (hide) for its own window',
    async run({ browser, consoleUrl, fixture, track }) {
      const { context, page } = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([{ systemId: 1, label: '本地', value: fixture.url, type: 'prod' }]) },
        shell: shellIn('main'),
      })
      track(context)
      await page.waitForSelector('.app-bar__close')
      assert.match(await page.textContent('.app-bar__left'), /zorvik\s+平台: 本地\s+v: 1\.1\.8/)
      assert.equal(await page.getAttribute('.app-bar', 'data-zorvik-drag-region'), '')
      await page.click('.app-bar__min')
      await page.click('.app-bar__max')
      await page.click('.app-bar__close')
      const sent = await waitFor(async () => {
        const c = await calls(page)
        return c.some((x) => x.cmd === 'plugin:window|hide') ? c : null
      })
      assert.deepEqual(sent.find((c) => c.cmd === 'plugin:store|load').args, { path: 'app_data.json' })
      const bar = sent.filter((c) => /minimize|toggle_maximize|hide/.test(c.cmd))
      assert.deepEqual(bar, [
        { cmd: 'plugin:window|minimize', args: { label: 'main' } },
        { cmd: 'plugin:window|toggle_maximize', args: { label: 'main' } },
        { cmd: 'plugin:window|hide', args: { label: 'main' } },
      ])
      // Without a token "main" shows the sign-in page and hands over to the window "login".
      await waitFor(async () => (await calls(page)).some((c) => c.cmd === 'plugin:window|close'), { what: 'main to close' })
      const c = await calls(page)
      const create = c.find((x) => x.cmd === 'plugin:webview|create_webview_window')
      assert.deepEqual(
        [create.args.options.label, create.args.options.url, create.args.options.width, create.args.options.height, create.args.options.resizable],
        ['login', '/login', 320, 600, false],
      )
      assert.deepEqual(c.find((x) => x.cmd === 'plugin:window|close').args, { label: 'main' })
      assert.deepEqual(c.find((x) => x.cmd === 'plugin:store|delete').args, { rid: 7, key: 'is_login' })
    },
  },
  {
    name: 'in "login": only the close icon, which hides; only store commands on entry',
    async run({ browser, consoleUrl, track }) {
      // First start: whatever the sign-in page shows over the page, the bar stays usable.
      const { context, page } = await openConsole(browser, consoleUrl, { path: '/login', shell: shellIn('login') })
      track(context)
      await page.waitForSelector('.app-bar__close')
      assert.equal(await page.isVisible('.app-bar__min'), false)
      assert.equal(await page.isVisible('.app-bar__max'), false)
      assert.match(await page.textContent('.app-bar__left'), /平台: \s*v: 1\.1\.8/)
      await page.click('.app-bar__close')
      await waitFor(async () => (await calls(page)).some((c) => c.cmd === 'plugin:window|hide'))
      const c = (await calls(page)).map((x) => x.cmd)
      assert.ok(!c.includes('plugin:webview|create_webview_window'), c.join(', '))
      assert.ok(c.includes('plugin:store|delete') && c.includes('plugin:store|save'), c.join(', '))
    },
  },
  {
    name: 'drawers and message boxes lie below the title bar: their headers and the bar buttons both usable',
    async run(ctx) {
      const { page } = await openSignedIn(ctx, '/')
      await page.setViewportSize({ width: 1280, height: 720 })

      // The theme drawer: its title and close button, and the bar's buttons beside them.
      await page.locator('.cl-theme .cl-comm__icon').first().click()
      await uncovered(page, ['.el-drawer__title', '.el-drawer__close-btn', ...BAR_BUTTONS], 'the theme drawer and the title bar')
      await page.click('.el-drawer__close-btn')
      await page.waitForSelector('.el-drawer', { state: 'hidden' })

      // A message box (the sign-out question).
      await page.click('.user-menu__trigger')
      await page.click('.el-dropdown-menu__item:has-text("退出登录")')
      await page.waitForSelector('.el-message-box:has-text("确定退出登录吗？")')
      await uncovered(page, ['.el-message-box__title', '.el-message-box__btns', ...BAR_BUTTONS], 'the message box and the title bar')
      await page.click('.el-message-box__btns .el-button:not(.el-button--primary)')
      await page.waitForSelector('.el-message-box', { state: 'hidden' })
      assert.ok(await page.isVisible('.app-layout'))
    },
  },
  {
    name: 'a dialog in the small sign-in window lies below the title bar',
    async run({ browser, consoleUrl }) {
      // First start: the configuration dialog is open at once.
      const { page } = await openConsole(browser, consoleUrl, { path: '/login', shell: shellIn('login') })
      await page.setViewportSize({ width: 320, height: 600 })
      await page.waitForSelector('.el-dialog textarea', { state: 'visible' })
      await uncovered(page, ['.el-dialog__header', '.app-bar__close'], 'the dialog and the title bar')
    },
  },
]
