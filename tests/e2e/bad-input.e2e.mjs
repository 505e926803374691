// Bad replies and stored values end in a message or the sign-in page, never a blank window.
import assert from 'node:assert/strict'
import { messageShown, openConsole, preloadHidden, signedInStorage, sysConfig, waitFor } from './lib/harness.mjs'

async function withToken(fixture) {
  const { storage, raw } = await signedInStorage(fixture)
  return { storage, raw }
}

async function notBlank(page) {
  await preloadHidden(page)
  const text = await page.evaluate(() => document.getElementById('app').innerText.trim())
  assert.ok(text.length > 0, 'the window shows something')
}

export const tests = [
  {
    // The client logs the status with the body and goes to the sign-in page; a token that is still
    // valid sends the user on to "/", which without menus is "/404", the token kept.
    name: 'permmenu answering 500 logs the status and body, and ends on /404 with the token kept',
    async run({ browser, consoleUrl, fixture, track }) {
      await fixture.switches({ fail: { 'admin/base/comm/permmenu': { status: 500, body: { message: 'boom' } } } })
      const { context, page, logs } = await openConsole(browser, consoleUrl, await withToken(fixture))
      track(context)
      await notBlank(page)
      await waitFor(() => logs.some((l) => l === 'error: 500 {\n  "message": "boom"\n}'), { what: 'the log line of the 500 reply' })
      await waitFor(async () => new URL(page.url()).pathname === '/404', { what: '/404' })
      assert.notEqual(await page.evaluate(() => localStorage.getItem('token')), null)
    },
  },
  {
    name: 'permmenu answering 401 signs out to the sign-in page and drops the tokens',
    async run({ browser, consoleUrl, fixture, track }) {
      await fixture.switches({ fail: { 'admin/base/comm/permmenu': { status: 401, body: { code: 1001, message: '登录失效~' } } } })
      const { context, page } = await openConsole(browser, consoleUrl, await withToken(fixture))
      track(context)
      await notBlank(page)
      await waitFor(async () => new URL(page.url()).pathname === '/login', { what: '/login' })
      const left = await page.evaluate(() => [localStorage.getItem('token'), localStorage.getItem('refreshToken')])
      assert.deepEqual(left, [null, null])
    },
  },
  {
    name: 'a reply that is not JSON still shows a page',
    async run({ browser, consoleUrl, fixture, track }) {
      await fixture.switches({ fail: { 'admin/base/comm/permmenu': 'not-json' } })
      const { context, page } = await openConsole(browser, consoleUrl, await withToken(fixture))
      track(context)
      await notBlank(page)
    },
  },
  {
    name: 'malformed stored values do not stop the start-up',
    async run({ browser, consoleUrl, track }) {
      const { context, page, logs } = await openConsole(browser, consoleUrl, {
        raw: {
          sys_config: '{not json',
          sys_info: '[1,2',
          token: '{"a":1}',
          token_deadtime: 'soon',
          userInfo: '"just text"',
          'base.menuGroup': '{"x":1}',
          locale: '"xx"',
        },
      })
      track(context)
      await notBlank(page)
      assert.ok(!logs.some((l) => l.includes('启动失败')), logs.join('\n'))
      await messageShown(page, '系统配置加载失败')
    },
  },
  {
    name: 'sys_config that is a list of junk is skipped',
    async run({ browser, consoleUrl, track }) {
      const { context, page } = await openConsole(browser, consoleUrl, { raw: { sys_config: sysConfig([null, [], 1]) } })
      track(context)
      await notBlank(page)
    },
  },
]
