// Stored rich text that carries script, as a hostile or careless server would hand it over: opened
// in the parameter form's editor, in the article dialog and in the rich-text preview, none of it
// runs and nothing is fetched from the addresses it names, while its text is shown.
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import { defaultMenus } from '../fixture-server/server.mjs'
import { PROJECT_PERMS } from '../fixture-server/families/project.mjs'
import { crudRows, formDialog, openForm, openSignedIn, waitFor } from './lib/harness.mjs'

const VECTORS = JSON.parse(readFileSync(new URL('../fixtures/rich-text/vectors.json', import.meta.url), 'utf8'))
const HOSTILE = VECTORS.map((v) => v.html).join('')
/** A picture that must load: once it has, the vectors' own pictures and frames have had their turn. */
const SENTINEL = '<p><img class="sentinel" src="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="></p>'
const STORED = HOSTILE + SENTINEL

/**
 * Watches a page for what the vectors would do: requests to the hosts they name (all ".invalid"),
 * requests still running, and the marks their handlers leave in `window.__ran`.
 */
function watch(page) {
  const foreign = []
  const inflight = new Set()
  page.on('request', (req) => {
    inflight.add(req)
    if (/\.invalid[/:]/.test(req.url())) foreign.push(req.url())
  })
  const finished = (req) => inflight.delete(req)
  page.on('requestfinished', finished)
  page.on('requestfailed', finished)
  return {
    foreign,
    /** Waits until the editor in `scope` shows every vector's text and its pictures have loaded,
     * then until no request is running, and checks that nothing ran or was fetched. */
    async shownSafely(scope, what) {
      const editor = scope.locator('[data-slate-editor]').first()
      const ran = () => page.evaluate(() => window.__ran ?? [])
      // Script that runs while the text is being parsed may break the editor before it shows.
      await waitFor(async () => (await ran()).length > 0 || (await editor.locator('img[src^="data:image/png"]').count()) > 0, { what: `${what}: the text to be shown` })
      assert.deepEqual(await ran(), [], `${what}: script ran`)
      await waitFor(() => editor.locator('img[src^="data:image/png"]').first().evaluate((img) => img.complete && img.naturalWidth > 0), { what: `${what}: the picture to load` })
      let quiet = 0
      await waitFor(async () => (quiet = inflight.size === 0 ? quiet + 1 : 0) >= 3, { interval: 100, what: `${what}: the network to settle` })
      const text = await editor.innerText()
      const missing = VECTORS.filter((v) => !text.includes(v.keeps)).map((v) => v.name)
      assert.deepEqual(missing, [], `${what}: text of these vectors is missing`)
      assert.deepEqual(await ran(), [], `${what}: script ran`)
      assert.deepEqual(foreign, [], `${what}: fetched what the text names`)
      const html = await editor.innerHTML()
      assert.doesNotMatch(html, /\son[a-z]+=|javascript:|srcdoc|<svg|<math|<form|<style/i, `${what}: the page holds live markup`)
    },
  }
}

const PARAM_PERMS = ['add', 'update', 'delete', 'info', 'page'].map((p) => `base:sys:param:${p}`)

/** The parameter page holding `records`. */
async function openParams(ctx, records) {
  const menus = [...defaultMenus(), { id: 20, parentId: 1, name: '参数配置', router: '/sys/param', type: 1, orderNum: 3, viewPath: 'modules/base/views/param/index.vue', isShow: true }]
  await ctx.fixture.switches({ menus, perms: PARAM_PERMS })
  await ctx.fixture.setRecords({ 'admin/base/sys/param': records })
  const opened = await openSignedIn(ctx, '/sys/param')
  await crudRows(opened.page)
  return opened
}

/** Finds a mounted component by name through the app's rendered tree and returns its exposed API. */
function exposedOf(page, name, props = {}) {
  return page.waitForFunction(
    ({ name, props }) => {
      const seen = new Set()
      const visit = (vnode) => {
        if (!vnode || typeof vnode !== 'object' || seen.has(vnode)) return null
        seen.add(vnode)
        const c = vnode.component
        if (c) {
          if (c.type?.name === name && Object.entries(props).every(([k, v]) => c.props?.[k] === v) && c.exposed) return c
          return visit(c.subTree)
        }
        if (vnode.suspense) return visit(vnode.suspense.activeBranch)
        if (Array.isArray(vnode.children)) {
          for (const child of vnode.children) {
            const found = visit(child)
            if (found) return found
          }
        }
        return null
      }
      const hit = visit(document.getElementById('app')?._vnode)
      if (hit) window.__found = hit.exposed
      return !!hit
    },
    { name, props },
  )
}

export const tests = [
  {
    name: 'rich text: a rich-text parameter carrying script opens in the editor without running it',
    async run(ctx) {
      const { page } = await openParams(ctx, [{ id: 7, name: '富文本参数', keyName: 'hostile', dataType: 1, data: STORED, remark: null }])
      const seen = watch(page)
      assert.equal((await crudRows(page)).length, 1)
      await page.locator('.cl-crud .el-table__row button:has-text("编辑")').click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      await seen.shownSafely(dialog, 'parameter form')
    },
  },
  {
    name: 'rich text: an article carrying script opens in the article dialog without running it',
    async run(ctx) {
      await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
      const articles = await ctx.fixture.records('admin/project/article')
      await ctx.fixture.setRecords({ 'admin/project/article': articles.map((a) => (a.name === 'privacy' ? { ...a, content: STORED } : a)) })
      const { page } = await openSignedIn(ctx, '/project/info')
      const seen = watch(page)
      const row = (name) => page.locator('.cl-crud .el-table__row', { has: page.locator(`td .cell:text-is("${name}")`) })
      await row('官网').locator('.el-table__expand-icon').click()
      await row('privacy').locator('button').filter({ hasText: /^编辑$/ }).click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      await seen.shownSafely(dialog, 'article dialog')
    },
  },
  {
    name: 'rich text: the rich-text preview shows text carrying script without running it',
    async run(ctx) {
      const menus = [{ id: 1, parentId: null, name: '预览', router: '/demo/plugins', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/demo/views/plugin-demos.vue' }]
      await ctx.fixture.switches({ menus })
      const { page } = await openSignedIn(ctx, '/demo/plugins?plugin=editor-preview')
      const seen = watch(page)
      await page.locator('.cl-editor-preview__btn').first().waitFor()
      await exposedOf(page, 'cl-editor-preview', { name: 'wang' })
      await page.evaluate((html) => window.__found.open(html), STORED)
      const dialog = page.locator('.cl-editor-preview__dialog:visible')
      await dialog.waitFor()
      await seen.shownSafely(dialog, 'preview')
    },
  },
  {
    name: 'rich text: markup pasted, dropped or inserted into the editor is cleaned as well',
    async run(ctx) {
      const { page } = await openParams(ctx, [])
      const seen = watch(page)
      const dialog = await openForm(page, '新增')
      await dialog.locator('.el-radio:has-text("富文本")').click()
      await exposedOf(page, 'cl-editor-wang')
      // The ways text enters a live editor: inserted markup, a text set from outside, and pasted or
      // dropped data (with the editor's own copy format beside the markup).
      const ways = {
        insert: (html) => window.__found.editor.value.dangerouslyInsertHtml(html),
        set: (html) => window.__found.editor.value.setHtml(html),
        paste: (html) => {
          const ed = window.__found.editor.value
          const data = new DataTransfer()
          data.setData('text/html', html)
          data.setData('text/plain', 'plain')
          const fragment = [{ type: 'paragraph', children: [{ type: 'link', url: 'javascript:void(0)', children: [{ text: 'fragment' }] }] }]
          data.setData('application/x-slate-fragment', window.btoa(encodeURIComponent(JSON.stringify(fragment))))
          ed.insertData(data)
        },
      }
      for (const [way, fn] of Object.entries(ways)) {
        await page.evaluate(() => window.__found.editor.value.clear())
        await page.evaluate(({ fn, html }) => new Function('html', `(${fn})(html)`)(html), { fn: fn.toString(), html: STORED })
        await seen.shownSafely(dialog, way)
      }
    },
  },
]
