// Server menus that name views by the paths servers store in their menu tables: every view the
// console builds opens through such a menu, and menus with hostile view paths or route paths leave
// the console where it is, framing nothing but http(s).
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import { menuPage, openSignedIn, waitFor } from './lib/harness.mjs'

// The stored view paths of the views this console builds (the helper module's "ai-code" and
// "plugins" are not built), as servers write them.
const PATHS = JSON.parse(readFileSync(new URL('../fixtures/stored-view-paths.json', import.meta.url), 'utf8'))
const BUILT = PATHS.stored.filter((p) => !PATHS.notBuilt.includes(p))


/** Navigates inside the console (no reload) and resolves with what the page then shows. */
async function visit(page, path) {
  await page.evaluate((p) => document.getElementById('app').__vue_app__.config.globalProperties.$router.push(p), path)
  return page.evaluate(() => {
    const r = document.getElementById('app').__vue_app__.config.globalProperties.$router.currentRoute.value
    return { path: r.path, name: String(r.name), layout: r.matched[0]?.name === 'index' }
  })
}

const shown = (page, selector) => page.evaluate((s) => [...document.querySelectorAll(s)].some((e) => e.getClientRects().length > 0), selector)

export const tests = [
  {
    name: 'every built view opens through a server menu naming its stored path',
    async run(ctx) {
      const menus = [menuPage(1, 'home', '/home', 'modules/tools/views/uuid.vue'), ...BUILT.map((p, k) => menuPage(10 + k, `v${k}`, `/v/${k}`, p))]
      await ctx.fixture.switches({ menus })
      const { page, logs } = await openSignedIn(ctx, '/')
      await page.locator('.app-layout').waitFor()
      const failed = []
      for (const [k, viewPath] of BUILT.entries()) {
        const at = await visit(page, `/v/${k}`)
        // The view is drawn once the route has its component; a missing one shows ".missing-view".
        await waitFor(() => page.evaluate(() => document.querySelector('#app')?.textContent.trim().length > 0), { what: viewPath })
        const missing = await shown(page, '.missing-view')
        const outside = viewPath.includes('/pages/')
        if (at.path !== `/v/${k}` || at.name !== `v${k}-${10 + k}` || missing || at.layout === outside) failed.push({ viewPath, ...at, missing })
      }
      assert.deepEqual(failed, [], logs.join('\n'))
    },
  },
  {
    name: 'menus with hostile view paths and route paths keep the console on its own pages',
    async run(ctx) {
      const consoleOrigin = new URL(ctx.consoleUrl).origin
      const menus = [
        menuPage(1, '首页', '/home', 'modules/tools/views/uuid.vue'),
        menuPage(2, '脚本地址', '/a', 'javascript:window.__hostile=1'),
        menuPage(3, '数据地址', '/b', 'data:text/html,<script>parent.__hostile=2</script>'),
        menuPage(4, '无协议地址', '/c', '//evil.example/x'),
        menuPage(5, '上级目录', '/d', 'modules/base/views/../../../index.html'),
        menuPage(6, '原型', '/e', '__proto__'),
        { ...menuPage(7, '自带选项', '/f', 'modules/tools/views/uuid.vue'), redirect: '//evil.example/', alias: '/login', component: 'x' },
        menuPage(8, '脚本路由', 'javascript:window.__hostile=3', 'modules/tools/views/uuid.vue'),
        menuPage(9, '外站路由', '//evil.example/x', 'modules/tools/views/uuid.vue'),
        { ...menuPage(10, '数字路由', '/g', 'modules/tools/views/uuid.vue'), router: 12 },
      ]
      await ctx.fixture.switches({ menus })
      const { page } = await openSignedIn(ctx, '/')
      await page.locator('.app-layout').waitFor()
      const items = page.locator('.b-menu .el-menu-item')
      assert.equal(await items.count(), menus.length)
      for (let k = 1; k < menus.length; k++) {
        await items.nth(k).click()
        const routeName = `${menus[k].name}-${menus[k].id}`
        await waitFor(() => page.evaluate(() => String(document.getElementById('app').__vue_app__.config.globalProperties.$router.currentRoute.value.name)).then((n) => n === routeName), { what: `the route of ${menus[k].name}` })
        await waitFor(() => page.evaluate(() => document.querySelector('.app-views')?.textContent.trim().length > 0), { what: `the page of ${menus[k].name}` })
        assert.equal(new URL(page.url()).origin, consoleOrigin, menus[k].name)
        assert.equal(await page.locator('iframe').count(), 0, menus[k].name)
        assert.ok(await page.isVisible('.app-layout'), menus[k].name)
      }
      assert.equal(await page.evaluate(() => window.__hostile), undefined)
      // The record that brought its own router options opens its own view.
      // (The page before it shows the same view: the old one leaves before the new one shows.)
      await visit(page, '/f')
      await waitFor(() => shown(page, '.uuid-tool'), { what: 'the uuid view at /f' })
      // The route path that was a number opens as that path.
      assert.equal((await visit(page, '/12')).name, '数字路由-10')
    },
  },
]
