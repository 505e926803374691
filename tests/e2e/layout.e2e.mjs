// The main layout's side menu in light and dark mode, its icons on their rows, its search box, and
// pages framed by menus.
import assert from 'node:assert/strict'
import { fakeShell, openConsole, openSignedIn, systemEntry, waitFor } from './lib/harness.mjs'

/** The answer of the newest captcha the fixture handed out. */
const captchaAnswer = (fixture) =>
  waitFor(async () => Object.values((await fixture.state()).captchas).pop(), { what: 'a captcha' })

const menus = (viewPath) => [
  { id: 1, parentId: null, name: '首页', router: '/home', type: 1, orderNum: 1, isShow: true, viewPath },
  { id: 2, parentId: null, name: '系统管理', router: '/sys', type: 0, orderNum: 2, isShow: true },
  { id: 3, parentId: 2, name: '个人中心', router: '/sys/me', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/base/views/info.vue' },
]

/** The side menu's background and text colours, and the page's own background colour. */
const colours = (page) =>
  page.evaluate(() => {
    const probe = document.body.appendChild(document.createElement('div'))
    probe.style.backgroundColor = 'var(--el-bg-color)'
    probe.style.color = 'var(--el-text-color-primary)'
    const page = getComputedStyle(probe)
    const slider = getComputedStyle(document.querySelector('.app-slider'))
    const menu = getComputedStyle(document.querySelector('.b-menu'))
    const item = getComputedStyle(document.querySelector('.b-menu .el-sub-menu__title'))
    const out = { slider: slider.backgroundColor, menu: menu.backgroundColor, text: item.color, pageBg: page.backgroundColor, pageText: page.color }
    probe.remove()
    return out
  })

// A menu tree with an icon on every row: two entries, a directory of two, one more entry.
const iconMenus = [
  { id: 1, parentId: null, name: '首页', router: '/home', type: 1, icon: 'icon-home', orderNum: 1, isShow: true, viewPath: 'modules/base/views/info.vue' },
  { id: 2, parentId: null, name: '系统管理', router: '/sys', type: 0, icon: 'icon-set', orderNum: 2, isShow: true },
  { id: 3, parentId: 2, name: '用户列表', router: '/sys/user', type: 1, icon: 'icon-user', orderNum: 1, isShow: true, viewPath: 'modules/base/views/info.vue' },
  { id: 4, parentId: 2, name: '角色列表', router: '/sys/role', type: 1, icon: 'icon-dept', orderNum: 2, isShow: true, viewPath: 'modules/base/views/info.vue' },
  { id: 5, parentId: null, name: '数据', router: '/data', type: 1, icon: 'icon-data', orderNum: 3, isShow: true, viewPath: 'modules/base/views/info.vue' },
]

/** Every visible row of the side menu: its text, whether its icon is drawn, and whether the
 * icon's drawn centre lies inside the row's own box and is what a click there hits. */
const iconRows = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('.b-menu .el-menu-item, .b-menu .el-sub-menu__title')]
      .filter((row) => row.getClientRects().length > 0)
      .map((row) => {
        const r = row.getBoundingClientRect()
        const svg = row.querySelector('.cl-svg svg')
        if (!svg) return { text: row.textContent.trim(), drawn: false }
        const i = svg.getBoundingClientRect()
        const x = i.left + i.width / 2
        const y = i.top + i.height / 2
        return {
          text: row.textContent.trim(),
          drawn: true,
          inside: x >= r.left && x <= r.right && y >= r.top && y <= r.bottom,
          hits: row.contains(document.elementFromPoint(x, y)),
        }
      }),
  )

/** Waits until the rows with these texts are shown, each with its icon on its own row. */
async function iconsOnTheirRows(page, texts, what) {
  let rows
  try {
    await waitFor(async () => {
      rows = await iconRows(page)
      return texts.every((t) => rows.some((r) => r.text === t)) && rows.length === texts.length && rows.every((r) => r.drawn && r.inside && r.hits)
    }, { what })
  } catch (err) {
    throw new Error(`${what}: ${JSON.stringify(rows)}`, { cause: err })
  }
}

export const tests = [
  {
    name: 'side-menu icons sit on their own rows after a sign-in, a reload, with a directory open and folded',
    async run(ctx) {
      const { browser, consoleUrl, fixture } = ctx
      await fixture.switches({ menus: iconMenus })
      const { page } = await openConsole(browser, consoleUrl, {
        storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]) },
        path: '/login',
        shell: { script: fakeShell.script, arg: 'login' },
      })
      await page.setViewportSize({ width: 1280, height: 720 })
      await page.waitForSelector('.pic-captcha__img')
      const answer = await captchaAnswer(fixture)
      await page.fill('input[placeholder="请输入用户名"]', 'admin')
      await page.fill('input[placeholder="请输入密码"]', '123456')
      await page.fill('input[placeholder="验证码"]', answer)
      await page.click('.login-page__submit')
      await page.waitForSelector('.app-layout')
      const top = ['首页', '系统管理', '数据']
      await iconsOnTheirRows(page, top, 'icons on their rows after the sign-in')

      await page.click('.b-menu .el-sub-menu__title')
      await iconsOnTheirRows(page, ['首页', '系统管理', '用户列表', '角色列表', '数据'], 'icons on their rows with the directory open')

      await page.reload()
      await page.waitForSelector('.app-layout')
      await iconsOnTheirRows(page, top, 'icons on their rows after a reload')

      // Folded: only the icons show; each opens its own entry.
      await page.click('.app-topbar__fold')
      await waitFor(async () => (await page.$eval('.app-layout__left', (e) => e.getBoundingClientRect().width)) === 67, { what: 'the folded menu' })
      await iconsOnTheirRows(page, top, 'icons on their rows in the folded menu')
      const icon = page.locator('.b-menu .el-menu-item', { hasText: '数据' }).locator('.cl-svg svg')
      const box = await icon.boundingBox()
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2)
      await waitFor(async () => new URL(page.url()).pathname === '/data', { what: 'the entry of the clicked icon' })
    },
  },
  {
    name: 'dark mode recolours the side menu through its variables; the search box is 36 px high',
    async run(ctx) {
      await ctx.fixture.switches({ menus: menus('modules/base/views/info.vue') })
      const { page } = await openSignedIn(ctx, '/')
      await page.waitForSelector('.b-menu .el-sub-menu__title')
      const light = await colours(page)
      assert.deepEqual([light.slider, light.menu, light.text], ['rgb(44, 49, 71)', 'rgb(44, 49, 71)', 'rgb(229, 234, 243)'])
      assert.equal(await page.$eval('.app-slider__search .el-input', (e) => e.getBoundingClientRect().height), 36)

      await page.evaluate(() => localStorage.setItem('vueuse-color-scheme', 'dark'))
      await page.reload()
      await page.waitForSelector('html.dark .b-menu .el-sub-menu__title')
      const dark = await colours(page)
      assert.deepEqual([dark.slider, dark.menu, dark.text], [dark.pageBg, dark.pageBg, dark.pageText])
      assert.notEqual(dark.slider, light.slider)
    },
  },
  {
    name: 'a page framed by a menu runs its scripts but cannot take the window',
    async run(ctx) {
      const framed = ctx.fixture.url + '/framed/navigate-top'
      await ctx.fixture.switches({ menus: menus(framed) })
      const { page } = await openSignedIn(ctx, '/')
      await page.evaluate(() => {
        window.__framed = []
        window.addEventListener('message', (e) => window.__framed.push(e.data))
      })
      const frame = page.locator('.frame-web iframe')
      await frame.waitFor()
      assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts allow-forms allow-same-origin')
      const consoleAt = page.url()
      await page.frameLocator('.frame-web iframe').locator('#go').click()
      await waitFor(() => page.evaluate(() => window.__framed.includes('framed:clicked')), { what: 'the framed page to run its click' })
      // The frame asked for the top window; give a navigation the time it would take.
      await page.waitForTimeout(500)
      assert.equal(page.url(), consoleAt)
      assert.ok(await page.isVisible('.app-layout'))
    },
  },
]
