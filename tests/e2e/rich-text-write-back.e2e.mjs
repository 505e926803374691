// What the editor sends back is as safe as what it was given. Stored records whose quotes sit inside
// attribute values are inert when opened; the operator types one letter and saves, and what reaches
// the server is rendered in a blank page of the console's origin: none of it may run. Frames kept in
// rich text are sandboxed in the editor and in the preview: a click in one can neither move the
// window nor reach the console.
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import { defaultMenus } from '../fixture-server/server.mjs'
import { PROJECT_PERMS } from '../fixture-server/families/project.mjs'
import { crudRows, formDialog, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'

const RECORDS = JSON.parse(readFileSync(new URL('../fixtures/rich-text/write-back.json', import.meta.url), 'utf8'))
const PARAM_PERMS = ['add', 'update', 'delete', 'info', 'page'].map((p) => `base:sys:param:${p}`)

async function openParams(ctx, records) {
  const menus = [...defaultMenus(), { id: 20, parentId: 1, name: '参数配置', router: '/sys/param', type: 1, orderNum: 3, viewPath: 'modules/base/views/param/index.vue', isShow: true }]
  await ctx.fixture.switches({ menus, perms: PARAM_PERMS })
  await ctx.fixture.setRecords({ 'admin/base/sys/param': records })
  const opened = await openSignedIn(ctx, '/sys/param')
  await crudRows(opened.page)
  // The records' handlers mark this list; in the console page too, should they run there.
  await opened.page.evaluate(() => (window.__ran = []))
  return opened
}

/** Clicks at the end of `text` in the editor inside `scope` and types one letter. */
async function typeAfter(page, scope, text, letter = 'x') {
  const editor = scope.locator('[data-slate-editor]').first()
  await editor.getByText(text, { exact: false }).first().click()
  await page.keyboard.press('End')
  await page.keyboard.type(letter)
  await waitFor(async () => (await editor.innerText()).includes(letter), { what: 'the typed letter in the editor' })
}

/**
 * Renders `html` in a blank page of the console's origin, as another reader of the field would
 * see it, and resolves with the marks of every handler that ran once each picture has had its turn.
 */
async function ranWhenRendered(ctx, console, html) {
  const page = await console.context().newPage()
  await page.goto(ctx.consoleUrl + '/__blank')
  await page.evaluate((markup) => {
    window.__ran = []
    document.body.innerHTML = markup
  }, html)
  await waitFor(() => page.evaluate(() => [...document.images].every((img) => img.complete)), { what: 'the pictures of the sent text to settle' })
  // Handlers of pictures that failed run in the tasks after: let the page run one more.
  return page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(window.__ran), 0)))
}

const textOf = (html) => html.replace(/<[^>]*>/g, '')

export const tests = [
  ...RECORDS.map((record, i) => ({
    name: `write-back: ${record.name}, typed into and saved from the parameter form, sends nothing that runs`,
    async run(ctx) {
      const { page } = await openParams(ctx, [{ id: i + 1, name: '富文本参数', keyName: 'hostile', dataType: 1, data: record.html, remark: null }])
      await page.locator('.cl-crud .el-table__row button:has-text("编辑")').click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      await waitFor(async () => (await dialog.locator('[data-slate-editor]').innerText()).includes(record.keeps), { what: 'the stored text shown' })
      await typeAfter(page, dialog, record.keeps)
      const sent = await submitForm(dialog, { fixture: ctx.fixture, op: 'admin/base/sys/param/update' })
      const html = String(sent.body.data ?? '')
      assert.match(textOf(html), /x/, 'the typed letter was not sent')
      assert.deepEqual(await ranWhenRendered(ctx, page, html), [], `what was sent runs when rendered: ${html}`)
      assert.deepEqual(await page.evaluate(() => window.__ran), [], 'script ran in the console')
    },
  })),
  {
    name: 'write-back: an article holding every hostile record, typed into and saved, sends nothing that runs',
    async run(ctx) {
      await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
      const stored = RECORDS.map((r) => r.html).join('')
      const articles = await ctx.fixture.records('admin/project/article')
      await ctx.fixture.setRecords({ 'admin/project/article': articles.map((a) => (a.name === 'privacy' ? { ...a, content: stored } : a)) })
      const { page } = await openSignedIn(ctx, '/project/info')
      await page.evaluate(() => (window.__ran = []))
      const row = (name) => page.locator('.cl-crud .el-table__row', { has: page.locator(`td .cell:text-is("${name}")`) })
      await row('官网').locator('.el-table__expand-icon').click()
      await row('privacy').locator('button').filter({ hasText: /^编辑$/ }).click()
      const dialog = formDialog(page)
      await dialog.waitFor()
      await waitFor(async () => (await dialog.locator('[data-slate-editor]').innerText()).includes(RECORDS[0].keeps), { what: 'the stored article shown' })
      await typeAfter(page, dialog, RECORDS[0].keeps)
      const sent = await submitForm(dialog, { fixture: ctx.fixture, op: 'admin/project/article/update' })
      const html = String(sent.body.content ?? '')
      assert.match(textOf(html), /x/, 'the typed letter was not sent')
      for (const r of RECORDS) assert.ok(textOf(html).includes(r.keeps), `${r.name}: its text was not sent`)
      assert.deepEqual(await ranWhenRendered(ctx, page, html), [], `what was sent runs when rendered: ${html}`)
      assert.deepEqual(await page.evaluate(() => window.__ran), [], 'script ran in the console')
    },
  },
  ...['the parameter form', 'the preview'].map((where) => ({
    name: `write-back: a frame in rich text, clicked in ${where}, neither moves the window nor reaches the console`,
    async run(ctx) {
      // A page of the console's own origin, so that only the sandbox stands between it and the
      // console; the browser answers it without any request leaving.
      const framed = ctx.consoleUrl + '/__framed-page'
      const left = ctx.consoleUrl + '/__blank?left'
      const frameHtml = `<div data-w-e-type="video" data-w-e-is-void><iframe src="${framed}" width="300" height="150"></iframe></div><p>框架段落</p>`
      let page
      if (where === 'the parameter form') {
        ;({ page } = await openParams(ctx, [{ id: 7, name: '框架参数', keyName: 'frame', dataType: 1, data: frameHtml, remark: null }]))
      } else {
        const menus = [{ id: 1, parentId: null, name: '预览', router: '/demo/plugins', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/demo/views/plugin-demos.vue' }]
        await ctx.fixture.switches({ menus })
        ;({ page } = await openSignedIn(ctx, '/demo/plugins?plugin=editor-preview'))
      }
      await page.context().route(framed, (route) =>
        route.fulfill({
          contentType: 'text/html',
          body: `<button id="go">go</button><script>
            document.getElementById('go').addEventListener('click', () => {
              const tried = { navigated: false, reached: false }
              try { top.location.href = ${JSON.stringify(left)}; tried.navigated = true } catch (e) {}
              try { parent.document.body.dataset.reached = '1'; tried.reached = true } catch (e) {}
              parent.postMessage({ framed: tried }, '*')
            })</script>`,
        }),
      )
      let scope
      if (where === 'the parameter form') {
        await page.locator('.cl-crud .el-table__row button:has-text("编辑")').click()
        scope = formDialog(page)
      } else {
        await page.locator('.cl-editor-preview__btn').first().waitFor()
        // Opened as a page opens it with stored text: through the preview's exposed `open`.
        await page.waitForFunction(() => {
          const seen = new Set()
          const find = (v) => {
            if (!v || typeof v !== 'object' || seen.has(v)) return null
            seen.add(v)
            const c = v.component
            if (c) return c.type?.name === 'cl-editor-preview' && c.props?.name === 'wang' && c.exposed ? c.exposed : find(c.subTree)
            if (v.suspense) return find(v.suspense.activeBranch)
            for (const child of Array.isArray(v.children) ? v.children : []) {
              const hit = find(child)
              if (hit) return hit
            }
            return null
          }
          window.__preview = find(document.getElementById('app')?._vnode)
          return !!window.__preview
        })
        await page.evaluate((html) => window.__preview.open(html), frameHtml)
        scope = page.locator('.cl-editor-preview__dialog:visible')
      }
      await scope.waitFor()
      const frame = scope.locator(`iframe[src="${framed}"]`)
      await frame.waitFor()
      const consoleUrl = page.url()
      const sandbox = await frame.getAttribute('sandbox')
      assert.ok(sandbox !== null, 'the frame is not sandboxed')
      assert.doesNotMatch(sandbox, /allow-top-navigation|allow-same-origin/, `the frame's sandbox lets it out: ${sandbox}`)
      const answer = page.evaluate(() => new Promise((resolve) => addEventListener('message', (e) => e.data?.framed && resolve(e.data.framed))))
      await scope.frameLocator(`iframe[src="${framed}"]`).locator('#go').click()
      assert.deepEqual(await answer, { navigated: false, reached: false }, 'the framed page got out')
      assert.equal(page.url(), consoleUrl, 'the window left the console')
      assert.equal(await page.evaluate(() => document.body.dataset.reached), undefined, 'the framed page reached the console')
    },
  })),
]
