// What `make demo` shows: the fixture server with the demo data. Every entry of its menu tree opens
// its view inside the console (by the view path servers store), and the page's first request to
// the server is answered with data. One test per top-level entry of the tree.
import assert from 'node:assert/strict'
import { demoMenus, demoSeed } from '../fixture-server/demo-seed.mjs'
import { openSignedIn, waitFor } from './lib/harness.mjs'

// Requests of the layout and the sign-in hooks, not of a page.
const BACKGROUND = ['/admin/base/comm/person', '/admin/base/comm/permmenu', '/admin/dict/info/data', '/admin/base/open/eps']
// Pages that ask the server nothing.
const NO_REQUEST = new Set(['工作台', 'UUID 生成', '路由参数', '个人中心'])
// Values for the parameters of the hidden entries' route paths.
const PARAMS = { ':id': '1', ':name?': 'zorvik' }

const hasData = (d) =>
  Array.isArray(d) ? d.length > 0 : d && typeof d === 'object' ? (Array.isArray(d.list) ? d.list.length > 0 : Object.keys(d).length > 0) : d !== null && d !== undefined && d !== ''

/** The menus (type 1) below the top-level entry `rootId`, or that entry itself, in tree order. */
function entriesUnder(menus, rootId) {
  const out = []
  const walk = (id) => {
    for (const m of menus.filter((x) => x.parentId === id).sort((a, b) => a.orderNum - b.orderNum)) {
      if (m.type === 1) out.push(m)
      if (m.type === 0) walk(m.id)
    }
  }
  const root = menus.find((m) => m.id === rootId)
  if (root.type === 1) out.push(root)
  else walk(rootId)
  return out
}

async function checkGroup(ctx, rootId) {
  const seed = demoSeed(ctx.fixture.url)
  await ctx.fixture.switches(seed.switches)
  await ctx.fixture.setRecords(seed.records)
  const menus = seed.records['admin/base/sys/menu']
  const { page, logs } = await openSignedIn(ctx, '/')
  await page.locator('.app-layout').waitFor()
  // The page's requests in the order it sent them.
  const requests = []
  page.on('request', (req) => {
    const url = new URL(req.url())
    if (url.origin !== new URL(ctx.fixture.url).origin || req.method() === 'OPTIONS') return
    const path = url.pathname.replace(/^\/zorvik/, '')
    if (!BACKGROUND.includes(path)) requests.push({ path, req })
  })
  const problems = []
  for (const m of entriesUnder(menus, rootId)) {
    const path = m.id === 1 ? '/' : m.router.split('/').map((s) => PARAMS[s] ?? s).join('/')
    const before = requests.length
    await page.evaluate((p) => document.getElementById('app').__vue_app__.config.globalProperties.$router.push(p), path)
    const route = await page.evaluate(() => {
      const r = document.getElementById('app').__vue_app__.config.globalProperties.$router.currentRoute.value
      return { path: r.path, name: String(r.name) }
    })
    const expectedName = m.id === 1 ? 'home' : `${m.name}-${m.id}`
    if (route.name !== expectedName) {
      problems.push(`${m.name}: opened ${JSON.stringify(route)}`)
      continue
    }
    if (await page.locator('.missing-view').isVisible()) problems.push(`${m.name}: no view for ${m.viewPath}`)
    if (/^https?:/.test(m.viewPath)) {
      const frame = page.frameLocator('.frame-web__iframe')
      await frame.locator('h1').waitFor()
      assert.match(await frame.locator('h1').textContent(), /演示服务器/)
      continue
    }
    if (NO_REQUEST.has(m.name)) continue
    try {
      await waitFor(() => requests.length > before, { what: `the first request of ${m.name}`, timeout: 10000 })
    } catch {
      problems.push(`${m.name}: no request`)
      continue
    }
    const first = requests[before]
    const body = await first.req.response().then((r) => r?.json()).catch(() => null)
    if (body?.code !== 1000 || !hasData(body.data)) problems.push(`${m.name}: ${first.path} answered ${JSON.stringify(body).slice(0, 200)}`)
  }
  assert.deepEqual(problems, [], logs.join('\n'))
}

export const tests = demoMenus('http://x')
  .filter((m) => m.parentId === null)
  .map((root) => ({
    name: `every entry under "${root.name}" opens its view with data`,
    run: (ctx) => checkGroup(ctx, root.id),
  }))
