// The project list as an operator uses it: projects with their articles, the per-user scoping,
// publishing behind its gate, articles written in the rich-text editor, and deletion.
import assert from 'node:assert/strict'
import { formDialog, messageShown, openSignedIn, waitFor } from './lib/harness.mjs'
import { PROJECT_PERMS } from '../fixture-server/families/project.mjs'

const INFO = 'admin/project/info'
const ARTICLE = 'admin/project/article'

async function openProjects(ctx, { name = 'admin', perms = PROJECT_PERMS } = {}) {
  await ctx.fixture.switches({ person: { name }, perms })
  const opened = await openSignedIn(ctx, '/project/info')
  await opened.page.waitForSelector('.cl-crud .el-table__row')
  return opened
}

const row = (page, name) => page.locator('.cl-crud .el-table__row', { has: page.locator(`td .cell:text-is("${name}")`) })
const rowButton = (page, name, text) => row(page, name).locator('button').filter({ hasText: new RegExp(`^${text}$`) })
const rowButtons = async (page, name) => (await row(page, name).locator('button:visible').allTextContents()).map((s) => s.trim())
const names = (page) =>
  page.$$eval('.cl-crud .el-table__body-wrapper tr.el-table__row', (rows) =>
    rows.filter((r) => r.offsetParent !== null).map((r) => r.querySelectorAll('td .cell')[2].textContent.trim()),
  )

async function expand(page, name) {
  await row(page, name).locator('.el-table__expand-icon').click()
}

async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

async function confirmBox(page, text) {
  const box = page.locator('.el-message-box:visible')
  await box.waitFor()
  assert.equal((await box.locator('.el-message-box__title').textContent()).trim(), '提示')
  assert.equal((await box.locator('.el-message-box__message').textContent()).trim(), text)
  await box.locator('.el-message-box__btns button.el-button--primary').click()
}

/** The article dialog's fields. */
async function fillArticle(dialog, { name, description, language, content }) {
  const item = (label) => dialog.locator('.el-form-item', { has: dialog.page().locator(`.el-form-item__label:text-is("${label}")`) })
  if (name !== undefined) await item('文章名称【英文】').locator('input').fill(name)
  if (description !== undefined) await item('文章描述').locator('input').fill(description)
  if (language !== undefined) await item('语言').locator(`.el-radio:has-text("${language}")`).click()
  if (content !== undefined) {
    const editor = item('文章内容').locator('[contenteditable="true"]')
    await editor.click()
    await dialog.page().keyboard.press('End')
    await dialog.page().keyboard.type(content)
  }
}

export const tests = [
  {
    name: 'projects: the tree of projects and articles, publishing behind one gate with its reply as text, buttons by permission',
    async run(ctx) {
      await ctx.fixture.switches({ latency: { [`${INFO}/publish`]: 5000 }, project: { publishReply: '<b>site</b> 已发布' } })
      const { page } = await openProjects(ctx)
      const first = await ctx.fixture.request(`${INFO}/listAll`)
      assert.deepEqual({ ...first.body }, { page: 1, size: 20, order: 'createTime', sort: 'desc' })
      assert.deepEqual(await names(page), ['演示后台', '商城 App', '官网'])
      await expand(page, '官网')
      await waitFor(async () => (await names(page)).length === 5, { what: "the site's articles" })
      // An article with the id of a project is a row of its own.
      assert.deepEqual(await rowButtons(page, 'privacy'), ['编辑'])
      assert.deepEqual(await rowButtons(page, '官网'), ['详情', '发布', '创建文章', '编辑'])

      const published = await requestOf(ctx.fixture, `${INFO}/publish`, async () => {
        await rowButton(page, '官网', '发布').click()
        await waitFor(() => rowButton(page, '商城 App', '发布').isDisabled(), { what: 'the publish gate to close' })
        // Read at once, while the reply is still held back.
        const states = await page.$$eval('.cl-crud .el-table__body-wrapper tr.el-table__row', (rows) =>
          rows
            .filter((r) => r.offsetParent !== null)
            .map((r) => [r.querySelectorAll('td .cell')[2].textContent.trim(), [...r.querySelectorAll('button')].map((b) => `${b.textContent.trim()}${b.disabled ? ' off' : ''}`)]),
        )
        assert.deepEqual(Object.fromEntries(states), {
          演示后台: ['详情', '发布 off', '创建文章 off', '编辑 off'],
          '商城 App': ['详情', '发布 off', '创建文章 off', '编辑 off'],
          官网: ['详情', '发布 off', '创建文章 off', '编辑 off'],
          privacy: ['编辑'],
          terms: ['编辑'],
        })
      })
      assert.deepEqual(published.query, { identifier: 'site' })
      const shown = await messageShown(page, '已发布')
      assert.equal(shown.text, '<b>site</b> 已发布')
      await waitFor(async () => !(await rowButton(page, '官网', '发布').isDisabled()), { what: 'the publish gate to open' })
    },
  },
  {
    name: 'projects: without the publish and update rights there is no publishing, no new article and no project editing',
    async run(ctx) {
      const { page } = await openProjects(ctx, { perms: PROJECT_PERMS.filter((p) => p !== 'project:info:publish' && p !== 'project:info:update') })
      await expand(page, '官网')
      await waitFor(async () => (await names(page)).length === 5, { what: "the site's articles" })
      assert.deepEqual(await rowButtons(page, '官网'), ['详情'])
      assert.deepEqual(await rowButtons(page, 'privacy'), ['编辑'])
    },
  },
  {
    name: 'projects: an operator whose name names a project sees only that project',
    async run(ctx) {
      const { page } = await openProjects(ctx, { name: 'site_enUS' })
      const scoped = await ctx.fixture.request(`${INFO}/listAll`)
      assert.equal(scoped.body.identifier, 'site')
      assert.deepEqual(await names(page), ['官网'])
    },
  },
  {
    name: 'projects: an operator whose name names a type sees only that type, whatever the filter says',
    async run(ctx) {
      const byType = await openProjects(ctx, { name: 'app-ops' })
      await waitFor(async () => (await names(byType.page)).join() === '商城 App', { what: 'the app projects' })
      const page = byType.page
      const filtered = await requestOf(ctx.fixture, `${INFO}/listAll`, async () => {
        await page.locator('.cl-crud .cl-filter .el-select').click()
        await page.locator('.el-select-dropdown:visible .el-select-dropdown__item:has-text("网站")').click()
      })
      assert.equal(filtered.body.type, 'app')
      assert.equal(filtered.body.identifier, undefined)
    },
  },
  {
    name: 'projects: writes an article with the editor and edits another in the same dialog',
    async run(ctx) {
      const { page } = await openProjects(ctx)
      await rowButton(page, '演示后台', '创建文章').click()
      let dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal((await dialog.locator('.cl-dialog__title').textContent()).trim(), '创建文章')
      await fillArticle(dialog, { name: 'bad name', description: '介绍', language: '英语', content: 'Hello <world>' })
      await dialog.locator('button:has-text("保存")').click()
      await dialog.locator('.el-form-item__error:has-text("请输入文章名称【英文】")').waitFor()
      await fillArticle(dialog, { name: 'intro_1' })
      const added = await requestOf(ctx.fixture, `${ARTICLE}/add`, () => dialog.locator('button:has-text("保存")').click())
      assert.deepEqual(
        { ...added.body, content: undefined },
        { name: 'intro_1', description: '介绍', supportedLanguages: ['enUS'], parentId: 3, content: undefined },
      )
      assert.match(added.body.content, /Hello &lt;world&gt;/)
      await messageShown(page, '添加成功')
      await dialog.waitFor({ state: 'hidden' })

      await expand(page, '官网')
      await row(page, 'privacy').waitFor()
      await rowButton(page, 'privacy', '编辑').click()
      dialog = formDialog(page)
      await dialog.waitFor()
      assert.equal((await dialog.locator('.cl-dialog__title').textContent()).trim(), '编辑文章')
      assert.ok(await dialog.locator('.el-radio.is-checked:has-text("英语")').isVisible())
      await dialog.locator('[contenteditable="true"]:has-text("Privacy")').waitFor()
      await fillArticle(dialog, { description: '隐私条款' })
      const updated = await requestOf(ctx.fixture, `${ARTICLE}/update`, () => dialog.locator('button:has-text("保存")').click())
      assert.deepEqual(
        { id: updated.body.id, parentId: updated.body.parentId, description: updated.body.description, supportedLanguages: updated.body.supportedLanguages },
        { id: 2, parentId: 1, description: '隐私条款', supportedLanguages: ['enUS'] },
      )
      assert.match(updated.body.content, /Privacy/)
      await messageShown(page, '编辑成功')
    },
  },
  {
    name: 'projects: deletes a selected article and project, the article first, without touching the project of the same id',
    async run(ctx) {
      const { page } = await openProjects(ctx)
      // Article 1 and project 1 share an id: selecting the article leaves the project alone.
      await expand(page, '商城 App')
      await row(page, 'about_us').locator('.el-checkbox').click()
      await row(page, '演示后台').locator('.el-checkbox').click()
      assert.ok(!(await row(page, '官网').locator('.el-checkbox.is-checked').count()))
      const after = Date.now()
      await page.locator('.cl-crud button:has-text("删除")').first().click()
      await confirmBox(page, '确定删除吗？')
      await messageShown(page, '删除成功')
      const articleDelete = await ctx.fixture.request(`${ARTICLE}/delete`, { after })
      const projectDelete = await ctx.fixture.request(`${INFO}/delete`, { after })
      assert.deepEqual(articleDelete.body, { ids: [1] })
      assert.deepEqual(projectDelete.body, { ids: [3] })
      assert.ok(articleDelete.time <= projectDelete.time)
      assert.deepEqual((await ctx.fixture.records(INFO)).map((p) => p.id), [1, 2])
      assert.deepEqual((await ctx.fixture.records(ARTICLE)).map((a) => a.id).sort(), [2, 3])
    },
  },
]
