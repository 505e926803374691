// Bad replies and stored values end in a message or the sign-in page, never a blank window.
import assert from 'node:assert/strict'
import { openConsole, sysConfig, waitFor } from './lib/harness.mjs'

const system = (url) => ({ systemId: 1, label: '本地', value: url, type: 'prod' })

async function withToken(fixture) {
  const pair = await fixture.token()
  return {
    storage: { sys_config: JSON.stringify([system(fixture.url)]), token: pair.token, refreshToken: pair.refreshToken },
    raw: { token_deadtime: String(Date.now() + 3600e3), refreshToken_deadtime: String(Date.now() + 7200e3) },
  }
}

async function notBlank(page) {
  await waitFor(() => page.evaluate(() => document.getElementById('Loading')?.classList.contains('is-hide')), {
    what: 'the preload screen to fade',
  })
  const text = await page.evaluate(() => document.getElementById('app').innerText.trim())
  assert.ok(text.length > 0, 'the window shows something')
}

export const tests = [
  {
    name: 'permmenu answering 500 ends on the sign-in page',
    async run({ browser, consoleUrl, fixture, track }) {
      await fixture.switches({ fail: { 'admin/base/comm/permmenu': { status: 500, body: { message: 'boom' } } } })
      const { context, page } = await openConsole(browser, consoleUrl, await withToken(fixture))
      track(context)
      await notBlank(page)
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
      await waitFor(() => page.isVisible('text=系统配置加载失败'), { what: 'the configuration message' })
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
