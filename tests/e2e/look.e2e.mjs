// The console's global look: messages and message boxes above everything, and the global style
// rules every page relies on.
import assert from 'node:assert/strict'
import { messageShown, messagesShown, openConsole, openSignedIn, systemEntry, waitFor } from './lib/harness.mjs'

/** The sign-in page with a system to sign in to (so no configuration dialog covers it). */
async function signInPage({ browser, consoleUrl, fixture, track }) {
  const opened = await openConsole(browser, consoleUrl, { storage: { sys_config: JSON.stringify([systemEntry(fixture.url)]) }, path: '/login' })
  track(opened.context)
  await opened.page.waitForSelector('.login-page__submit')
  return opened
}

const px = (v) => Math.round(parseFloat(v))

export const tests = [
  {
    name: 'the first message of the start-up shows 100 px from the top, over the preload screen',
    async run({ browser, consoleUrl, track }) {
      // A stored configuration that cannot be read: the start-up says so.
      const { context, page } = await openConsole(browser, consoleUrl, { raw: { sys_config: 'oops' } })
      track(context)
      const shown = await messageShown(page, '系统配置加载失败')
      assert.equal(shown.top, 100)
      assert.equal(shown.zIndex, '10000')
      assert.ok(shown.topEdgeVisible, 'the message lies under something')
    },
  },
  {
    name: 'at most three messages at once',
    async run(ctx) {
      const { page } = await signInPage(ctx)
      // Five refused sign-ins in one go, each asking for a message, well within a message's life.
      await page.evaluate(() => {
        for (let i = 0; i < 5; i++) document.querySelector('.login-page__submit').click()
      })
      const shown = await messagesShown(page)
      assert.deepEqual(shown.map((m) => m.text), ['用户名不能为空', '用户名不能为空', '用户名不能为空'])
      assert.equal(shown[0].top, 100)
      assert.ok(shown.every((m) => m.zIndex === '10000' && m.topEdgeVisible))
    },
  },
  {
    name: 'a message box lies over everything, rounded, without a close button, 90 % wide when narrow',
    async run({ browser, consoleUrl, track }) {
      const { context, page } = await openConsole(browser, consoleUrl, { path: '/login' })
      track(context)
      // Nothing imported yet: the configuration dialog is open; a wrong text gets a message box.
      await page.waitForSelector('.el-dialog textarea', { state: 'visible' })
      assert.equal(await page.$eval('.el-dialog', (e) => getComputedStyle(e).boxShadow), 'none')
      await page.fill('.el-dialog textarea', 'not a configuration')
      await page.click('.config-import__ok')
      await page.waitForSelector('.el-message-box:has-text("系统配置错误")')
      const box = await page.$eval('.el-message-box', (e) => ({
        overlay: getComputedStyle(e.closest('.el-overlay')).zIndex,
        radius: getComputedStyle(e).borderRadius,
        width: e.getBoundingClientRect().width,
        close: !!e.querySelector('.el-message-box__headerbtn') && getComputedStyle(e.querySelector('.el-message-box__headerbtn')).display !== 'none',
      }))
      assert.deepEqual([box.overlay, box.radius, box.close], ['10000', '12px', false])
      assert.ok(box.width <= 420, `box ${box.width} px wide`)
      await page.setViewportSize({ width: 375, height: 700 })
      const [width, room] = await page.$eval('.el-message-box', (e) => {
        const c = getComputedStyle(e.parentElement)
        return [e.getBoundingClientRect().width, e.parentElement.clientWidth - parseFloat(c.paddingLeft) - parseFloat(c.paddingRight)]
      })
      assert.ok(Math.abs(width - room * 0.9) < 0.5, `${width} of ${room} px`)
    },
  },
  {
    name: 'global rules: the root fills the window, links, focus, scroll bars, pop-ups, --bg-color',
    async run(ctx) {
      const { page } = await signInPage(ctx)
      const looks = await page.evaluate(() => {
        const root = getComputedStyle(document.getElementById('app'))
        const link = document.body.appendChild(document.createElement('a'))
        link.href = '#'
        const button = document.querySelector('.login-page__submit')
        button.focus()
        const rules = [...document.styleSheets].flatMap((s) => [...s.cssRules]).filter((r) => r.selectorText)
        const rule = (selector) => rules.find((r) => r.selectorText.split(',').map((x) => x.trim()).includes(selector))?.style
        const vars = getComputedStyle(document.documentElement)
        return {
          root: [px(root.height) === innerHeight, px(root.width) === innerWidth, root.overflow],
          link: getComputedStyle(link).textDecorationLine,
          focus: getComputedStyle(button).outlineStyle,
          scrollbar: rule('::-webkit-scrollbar')?.height,
          thumb: [rule('::-webkit-scrollbar-thumb')?.borderRadius, rule('::-webkit-scrollbar-track')?.borderRadius],
          bg: [vars.getPropertyValue('--bg-color').trim(), vars.getPropertyValue('--el-fill-color-lighter').trim()],
        }
        function px(v) {
          return Math.round(parseFloat(v))
        }
      })
      assert.deepEqual(looks.root, [true, true, 'hidden'])
      assert.equal(looks.link, 'none')
      assert.equal(looks.focus, 'none')
      assert.equal(looks.scrollbar, '6px')
      assert.deepEqual(looks.thumb, ['10px', '10px'])
      assert.ok(looks.bg[0] && looks.bg[0] === looks.bg[1], JSON.stringify(looks.bg))

      // A pop-up (the system choice) has rounded corners and no arrow.
      await page.click('.login-page__select')
      const popper = page.locator('.el-select__popper:visible').first()
      await popper.waitFor()
      assert.equal(px(await popper.evaluate((e) => getComputedStyle(e).borderRadius)), 6)
      assert.equal(await popper.locator('.el-popper__arrow').evaluate((e) => getComputedStyle(e).display), 'none')
    },
  },
  {
    name: 'the personal page draws the avatar address of its own origin as the picture; a tile that cannot keeps its icon inside',
    async run(ctx) {
      const { page } = await openSignedIn(ctx, '/my/info')
      const image = page.locator('.my-info .cl-upload-item__image')
      await image.waitFor()
      // The console's fixed avatar, "/logo.svg", loaded as a picture.
      await waitFor(() => image.evaluate((img) => img.complete && img.naturalWidth > 0), { what: 'the avatar picture loaded' })
      assert.equal(await image.getAttribute('src'), '/logo.svg')
      assert.equal(await page.locator('.my-info .cl-upload-item__kind').count(), 0)

      // A picture that does not load: the kind tile, its icon wholly inside the tile.
      await image.evaluate((img) => (img.src = '/nothing-here.png'))
      const icon = page.locator('.my-info .cl-upload-item__kind-icon')
      await icon.waitFor()
      const [tile, drawn] = await Promise.all([page.locator('.my-info .cl-upload-item').boundingBox(), icon.boundingBox()])
      assert.ok(
        drawn.x >= tile.x && drawn.y >= tile.y && drawn.x + drawn.width <= tile.x + tile.width && drawn.y + drawn.height <= tile.y + tile.height,
        `icon ${JSON.stringify(drawn)} outside tile ${JSON.stringify(tile)}`,
      )
    },
  },
]
