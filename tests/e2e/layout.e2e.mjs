// The main layout's side menu in light and dark mode, its search box, and pages framed by menus.
import assert from 'node:assert/strict'
import { openSignedIn, waitFor } from './lib/harness.mjs'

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

export const tests = [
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
