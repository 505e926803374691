// The title bar and the window switch, with a recorded stand-in of the shell's page API.
import assert from 'node:assert/strict'
import { fakeShell, openConsole, waitFor } from './lib/harness.mjs'

const calls = (page) => page.evaluate(() => window.__shellCalls)
const shellIn = (label) => ({ script: fakeShell.script, arg: label })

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
]
