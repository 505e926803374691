// Sign-in, main layout, personal page and sign-out, as a new operator goes through them.
import assert from 'node:assert/strict'
import { createCipheriv, pbkdf2Sync, randomBytes } from 'node:crypto'
import { fakeShell, openConsole, openSignedIn, shellCalls, waitFor } from './lib/harness.mjs'

/** A system configuration text for these systems, made as the console's producer makes it. */
function configText(list, passphrase = 'qorta') {
  const salt = randomBytes(16)
  const iv = randomBytes(16)
  const key = pbkdf2Sync(Buffer.from(passphrase, 'utf8'), salt, 100_000, 32, 'sha256')
  const c = createCipheriv('aes-256-cbc', key, iv)
  const body = Buffer.concat([c.update(JSON.stringify(list), 'utf8'), c.final()])
  return Buffer.concat([salt, iv, body]).toString('base64')
}

async function captchaAnswer(fixture, exceptIds = []) {
  return waitFor(
    async () => {
      const { captchas } = await fixture.state()
      const open = Object.entries(captchas).filter(([id]) => !exceptIds.includes(id))
      return open.length ? open[open.length - 1] : null
    },
    { what: 'a captcha' },
  )
}

/** Clicks a side-menu entry, opening its directory first when it is closed. */
async function openMenu(page, directory, entry) {
  if (!(await page.isVisible(`.b-menu >> text=${entry}`))) await page.click(`.b-menu >> text=${directory}`)
  await page.click(`.b-menu >> text=${entry}`)
}

export const tests = [
  {
    name: 'first start: import, captcha, wrong and right password, layout, personal page, sign-out',
    async run({ browser, consoleUrl, fixture, track }) {
      const { context, page, logs } = await openConsole(browser, consoleUrl, { path: '/login', shell: { script: fakeShell.script, arg: 'login' } })
      track(context)

      // Nothing imported: the dialog is open at once; a wrong text is refused and kept.
      await page.waitForSelector('.el-dialog textarea', { state: 'visible' })
      assert.equal((await page.textContent('.el-dialog__title')).trim(), '系统配置')
      await page.fill('.el-dialog textarea', configText([{ systemId: 1, label: 'x', value: 'http://x' }], 'wrong'))
      await page.click('.config-import__ok')
      await page.waitForSelector('.el-message-box:has-text("系统配置错误")')
      await page.click('.el-message-box .el-button--primary')

      const text = configText([
        { systemId: 7, label: '本地测试', value: fixture.url, type: 'prod' },
        { systemId: 8, label: '隐藏', value: 'http://127.0.0.1:9', type: 'test' },
      ])
      await page.fill('.el-dialog textarea', text)
      await Promise.all([page.waitForNavigation(), page.click('.config-import__ok')])

      // After the reload: the system is chosen, the dialog stays closed, the captcha is an image.
      await page.waitForSelector('.pic-captcha__img')
      assert.equal(await page.isVisible('.el-dialog textarea'), false)
      assert.ok((await page.textContent('.login-page__select')).includes('本地测试'))
      assert.equal(await page.locator('.pic-captcha svg').count(), 0)
      assert.match(await page.getAttribute('.pic-captcha__img', 'src'), /^data:image\//)

      // Wrong password: the server's message, a new captcha, the typed captcha emptied.
      const [firstId, firstAnswer] = await captchaAnswer(fixture)
      await page.fill('input[placeholder="请输入用户名"]', 'admin')
      await page.fill('input[placeholder="请输入密码"]', 'nope')
      await page.fill('input[placeholder="验证码"]', firstAnswer)
      await page.press('input[placeholder="验证码"]', 'Enter')
      await page.waitForSelector('.el-message-box:has-text("账户或密码不正确~")')
      await page.click('.el-message-box .el-button--primary')
      const [, answer] = await captchaAnswer(fixture, [firstId])
      await waitFor(async () => (await page.inputValue('input[placeholder="验证码"]')) === '', { what: 'captcha text emptied' })
      const noToken = await page.evaluate(() => localStorage.getItem('token'))
      assert.equal(noToken, null)

      // Right password: over to "/" with the layout and the server's menus; the window switch asked.
      await page.fill('input[placeholder="请输入密码"]', '123456')
      await page.fill('input[placeholder="验证码"]', answer)
      await page.click('.login-page__submit')
      await page.waitForSelector('.app-layout')
      assert.equal(new URL(page.url()).pathname, '/')
      await page.waitForSelector('.b-menu >> text=系统管理')
      assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('username'))), 'admin')
      const calls = await shellCalls(page)
      assert.ok(calls.some((c) => c.startsWith('plugin:webview|create_webview_window') && c.includes('"label":"main"')), calls.join('\n'))
      await waitFor(async () => (await shellCalls(page)).some((c) => c.startsWith('plugin:store|set') && c.includes('"is_login"')), { what: 'is_login set' })

      // The menu opens a tab and a breadcrumb; the user menu leads to the personal page.
      await page.click('.b-menu >> text=系统管理')
      await page.waitForSelector('.app-topbar .user-menu__name:has-text("管理员")')
      await page.click('.user-menu__trigger')
      await page.click('.el-dropdown-menu__item:has-text("个人中心")')
      await page.waitForSelector('.my-info')
      assert.equal(new URL(page.url()).pathname, '/my/info')
      await page.waitForSelector('.app-process__tab.is-active:has-text("个人中心")')
      const crumbs = await page.locator('.route-nav .el-breadcrumb__inner').allTextContents()
      assert.deepEqual(crumbs.map((c) => c.trim()), ['系统管理', '个人中心'])

      // Saving only a new nickname: no avatar is sent; the top bar shows the new name.
      await page.fill('input[placeholder="请填写昵称"]', '新昵称')
      await page.click('.my-info button.el-button--primary')
      await page.waitForSelector('.el-message:has-text("修改成功")')
      const upd = (await fixture.journal()).find((e) => e.path.endsWith('/admin/base/comm/personUpdate'))
      assert.deepEqual(upd.body, { nickName: '新昵称', password: '', oldPassword: '' })
      await page.waitForSelector('.user-menu__name:has-text("新昵称")')

      // Sign-out: confirm, the server is told, back to the sign-in page.
      await page.click('.user-menu__trigger')
      await page.click('.el-dropdown-menu__item:has-text("退出登录")')
      await page.waitForSelector('.el-message-box:has-text("确定退出登录吗？")')
      await page.click('.el-message-box .el-button--primary')
      await page.waitForSelector('.login-page')
      assert.equal(new URL(page.url()).pathname, '/login')
      assert.ok((await fixture.journal()).some((e) => e.path.endsWith('/admin/base/comm/logout')))
      assert.equal(await page.evaluate(() => localStorage.getItem('token')), null)
      await waitFor(async () => (await shellCalls(page)).some((c) => c.startsWith('plugin:store|delete') && c.includes('"is_login"')), { what: 'is_login deleted' })
      assert.ok(!logs.some((l) => l.startsWith('pageerror')), logs.join('\n'))
    },
  },
  {
    name: 'sign-out still ends locally when the server cannot be told',
    async run(ctx) {
      const { fixture } = ctx
      const { page } = await openSignedIn(ctx, '/')
      await page.waitForSelector('.user-menu__trigger')
      await fixture.switches({ fail: { 'admin/base/comm/logout': { status: 500 } } })
      await page.click('.user-menu__trigger')
      await page.click('.el-dropdown-menu__item:has-text("退出登录")')
      await page.click('.el-message-box .el-button--primary')
      await page.waitForSelector('.login-page')
      assert.equal(await page.evaluate(() => localStorage.getItem('token')), null)
    },
  },
  {
    name: 'a path that merely contains "/login" is no sign-in page',
    async run(ctx) {
      const { page } = await openSignedIn(ctx, '/sys/login-log')
      // "/sys/login-log" is no sign-in page: with a valid token it is not sent to "/"; no menu has
      // it, so the catch-all shows the 404 page.
      await page.waitForSelector('.error-page')
      assert.equal(new URL(page.url()).pathname, '/sys/login-log')
      assert.deepEqual(await page.locator('.error-page__digit').allTextContents(), ['4', '0', '4'])
    },
  },
  {
    name: 'menus from the server: search, tabs, breadcrumb, framed and refused addresses',
    async run(ctx) {
      const { fixture } = ctx
      const frameUrl = fixture.url + '/framed-page'
      await fixture.switches({
        menus: [
          { id: 1, parentId: null, name: '系统管理', router: '/sys', type: 0, orderNum: 1 },
          { id: 2, parentId: 1, name: '用户列表', router: '/sys/user', type: 1, orderNum: 1, viewPath: 'modules/base/views/absent/index.vue' },
          { id: 3, parentId: 1, name: '登录日志', router: 'sys/loginLog', type: 1, orderNum: 2, viewPath: 'modules/base/views/info.vue' },
          { id: 4, parentId: null, name: '外部', router: '/ext', type: 0, orderNum: 2 },
          { id: 5, parentId: 4, name: '文档', router: '/docs', type: 1, orderNum: 1, viewPath: frameUrl },
          { id: 6, parentId: 4, name: '坏地址', router: '/bad', type: 1, orderNum: 2, viewPath: 'httpx://example.test/' },
        ],
      })
      const { page, logs } = await openSignedIn(ctx, '/')
      // Home is the first menu; its view file is not in this console, so the page area says so.
      await page.waitForSelector('.app-layout .missing-view')
      assert.equal(await page.locator('.app-process__tab').count(), 0)

      // A path containing "/login" is an ordinary menu page, with tab and breadcrumb.
      await openMenu(page, '系统管理', '登录日志')
      await page.waitForSelector('.my-info')
      assert.equal(new URL(page.url()).pathname, '/sys/loginLog')
      const crumbs = await page.locator('.route-nav .el-breadcrumb__inner').allTextContents()
      assert.deepEqual(crumbs.map((c) => c.trim()), ['系统管理', '登录日志'])

      // Search keeps the match under its directory and opens the directories.
      await page.fill('.app-slider__search input', '文档')
      await waitFor(async () => (await page.locator('.b-menu .el-menu-item').allTextContents()).join() === '文档', { what: 'filtered menu' })
      await page.click('.b-menu >> text=文档')
      await page.waitForSelector('.frame-web iframe')
      assert.equal(await page.getAttribute('.frame-web iframe', 'src'), frameUrl)
      await page.fill('.app-slider__search input', '')

      // An address that is not http(s) is never framed.
      await openMenu(page, '外部', '坏地址')
      await page.waitForSelector('.missing-view')
      assert.equal(await page.locator('iframe').count(), 0)

      // Tabs: three open; closing the active one moves to the last remaining.
      const tabs = () => page.locator('.app-process__tab').allTextContents()
      assert.deepEqual((await tabs()).map((t) => t.trim()), ['登录日志', '文档', '坏地址'])
      await page.locator('.app-process__tab.is-active .app-process__close').dispatchEvent('mousedown')
      await waitFor(() => new URL(page.url()).pathname === '/docs', { what: 'move to the last tab' })
      assert.deepEqual((await tabs()).map((t) => t.trim()), ['登录日志', '文档'])
      assert.ok(!logs.some((l) => l.startsWith('pageerror')), logs.join('\n'))
    },
  },
  {
    name: 'narrow screen: the menu slides over the page, its mask folds it, choosing an item folds it',
    async run(ctx) {
      await ctx.fixture.switches({
        menus: [
          { id: 1, parentId: null, name: '首页', router: '/home', type: 1, orderNum: 1, viewPath: 'modules/base/views/info.vue' },
          { id: 2, parentId: null, name: '登录日志', router: '/sys/loginLog', type: 1, orderNum: 2, viewPath: 'modules/base/views/info.vue' },
        ],
      })
      const { page } = await openSignedIn(ctx, '/')
      await page.waitForSelector('.app-layout')
      await page.setViewportSize({ width: 375, height: 700 })
      await page.waitForSelector('.app-layout.is-mini.is-collapse')
      assert.equal(await page.isVisible('.app-layout__mask'), false)

      await page.click('.app-topbar__fold')
      await page.waitForSelector('.app-layout.is-mini:not(.is-collapse)')
      assert.equal(await page.isVisible('.app-layout__mask'), true)
      await page.click('.app-layout__mask', { position: { x: 350, y: 400 } })
      await page.waitForSelector('.app-layout.is-collapse')

      await page.click('.app-topbar__fold')
      await page.waitForSelector('.app-layout:not(.is-collapse)')
      await page.click('.b-menu >> text=登录日志')
      await page.waitForSelector('.app-layout.is-collapse')
      assert.equal(new URL(page.url()).pathname, '/sys/loginLog')
    },
  },
]
