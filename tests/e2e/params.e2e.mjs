// The parameter page as an operator uses it: the list with its type tags and type filter, and
// parameters of all three data types added and edited.
import assert from 'node:assert/strict'
import { defaultMenus } from '../fixture-server/server.mjs'
import { crudRows, fillForm, formDialog, openForm, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'

const NS = 'admin/base/sys/param'
const PERMS = ['add', 'update', 'delete', 'info', 'page'].map((p) => `base:sys:param:${p}`)

async function openParams(ctx) {
  const menus = [...defaultMenus(), { id: 20, parentId: 1, name: '参数配置', router: '/sys/param', type: 1, orderNum: 3, viewPath: 'modules/base/views/param/index.vue', isShow: true }]
  await ctx.fixture.switches({ menus, perms: PERMS })
  const opened = await openSignedIn(ctx, '/sys/param')
  await ctx.fixture.request(`${NS}/page`)
  await crudRows(opened.page)
  return opened
}

const item = (dialog, label) => dialog.locator('.el-form-item').filter({ has: dialog.page().locator(`.el-form-item__label:text-is("${label}")`) })

async function chooseType(dialog, label) {
  await item(dialog, '类型').locator(`.el-radio:has-text("${label}")`).click()
}

async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

export const tests = [
  {
    name: 'params: listed with their type tags and filtered by type; a text parameter is added',
    async run(ctx) {
      const { page } = await openParams(ctx)
      const rows = await crudRows(page)
      assert.deepEqual(rows.map((r) => r.slice(1, 4)), [
        ['站点名称', 'siteName', '字符串'],
        ['关于我们', 'about', '富文本'],
        ['协议文件', 'agreement', '文件'],
      ])

      const filtered = await requestOf(ctx.fixture, `${NS}/page`, async () => {
        await page.locator('.sys-param__type').click()
        await page.locator('.el-select-dropdown__item:visible:has-text("富文本")').click()
      })
      assert.equal(filtered.body.dataType, 1)
      assert.equal(filtered.body.page, 1)
      await waitFor(async () => (await crudRows(page)).length === 1, { what: 'the rich-text parameters only' })
      const cleared = await requestOf(ctx.fixture, `${NS}/page`, async () => {
        await page.locator('.sys-param__type').hover()
        await page.locator('.sys-param__type .el-select__clear').click()
      })
      assert.equal('dataType' in cleared.body, false)

      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '客服电话', keyName: 'phone', 数据: '400-000' })
      const added = await submitForm(dialog, { fixture: ctx.fixture, op: `${NS}/add` })
      assert.deepEqual(added.body, { name: '客服电话', keyName: 'phone', dataType: 0, data: '400-000' })
    },
  },
  {
    name: 'params: a rich-text parameter and one with uploaded files are added, and reopened as saved',
    async run(ctx) {
      const { page } = await openParams(ctx)

      const rich = await openForm(page, '新增')
      await fillForm(rich, { 名称: '公告', keyName: 'notice' })
      await chooseType(rich, '富文本')
      const editable = item(rich, '数据').locator('[contenteditable="true"]')
      await editable.click()
      await page.keyboard.type('<b>不是标记</b>')
      const sentRich = await submitForm(rich, { fixture: ctx.fixture, op: `${NS}/add` })
      assert.equal(sentRich.body.dataType, 1)
      // Typed text arrives as text inside the editor's paragraph, its brackets escaped.
      assert.match(sentRich.body.data, /^<p>&lt;b&gt;不是标记&lt;\/b&gt;<\/p>$/)
      assert.equal(Object.keys(sentRich.body).some((k) => k.startsWith('data_')), false)

      const files = await openForm(page, '新增')
      await fillForm(files, { 名称: '附件', keyName: 'files' })
      await chooseType(files, '文件')
      const input = item(files, '数据').locator('input.el-upload__input')
      await input.setInputFiles([
        { name: 'a,1.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1') },
        { name: 'b.txt', mimeType: 'text/plain', buffer: Buffer.from('b') },
      ])
      await waitFor(async () => (await ctx.fixture.requests('admin/base/comm/upload')).length === 2, { what: 'both uploads' })
      const sentFiles = await submitForm(files, { fixture: ctx.fixture, op: `${NS}/add` })
      const addresses = JSON.parse(sentFiles.body.data)
      assert.equal(addresses.length, 2)
      assert.ok(addresses.every((a) => /^http:\/\/127\.0\.0\.1:\d+\/uploads\//.test(a)))

      // Opened again and saved untouched: the same list comes back.
      await waitFor(async () => (await crudRows(page)).some((r) => r.includes('附件')), { what: 'the new parameter' })
      await page.locator('.cl-crud .el-table__row:has-text("附件") button:has-text("编辑")').click()
      const edit = formDialog(page)
      await edit.waitFor()
      await waitFor(async () => (await item(edit, 'keyName').locator('input').inputValue()) === 'files', { what: 'the loaded record' })
      const updated = await submitForm(edit, { fixture: ctx.fixture, op: `${NS}/update` })
      assert.deepEqual(JSON.parse(updated.body.data), addresses)
    },
  },
  {
    name: 'params: a rich-text parameter switched to text sends the text field, not its markup',
    async run(ctx) {
      const { page } = await openParams(ctx)
      await page.locator('.cl-crud .el-table__row:has-text("关于我们") button:has-text("编辑")').click()
      const edit = formDialog(page)
      await edit.waitFor()
      await waitFor(async () => ((await item(edit, '数据').locator('[contenteditable="true"]').textContent().catch(() => '')) ?? '').includes('关于我们'), {
        what: 'the stored HTML in the editor',
      })
      await chooseType(edit, '字符串')
      assert.equal(await item(edit, '数据').locator('textarea').inputValue(), '')
      await fillForm(edit, { 数据: '纯文本' })
      const updated = await submitForm(edit, { fixture: ctx.fixture, op: `${NS}/update` })
      assert.equal(updated.body.dataType, 0)
      assert.equal(updated.body.data, '纯文本')
    },
  },
  {
    name: 'params: a file whose upload failed is removed from its tile, and the files that arrived are saved',
    async run(ctx) {
      const { page } = await openParams(ctx)
      // The server refuses the upload of one file.
      await page.route('**/admin/base/comm/upload', (route) =>
        (route.request().postDataBuffer() ?? Buffer.alloc(0)).includes('bad.txt')
          ? route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ code: 1001, message: '存储空间已满' }) })
          : route.continue(),
      )
      const files = await openForm(page, '新增')
      await fillForm(files, { 名称: '附件', keyName: 'files' })
      await chooseType(files, '文件')
      await item(files, '数据').locator('input.el-upload__input').setInputFiles([
        { name: 'a.txt', mimeType: 'text/plain', buffer: Buffer.from('a') },
        { name: 'bad.txt', mimeType: 'text/plain', buffer: Buffer.from('b') },
        { name: 'c.txt', mimeType: 'text/plain', buffer: Buffer.from('c') },
      ])
      const failed = item(files, '数据').locator('.cl-upload-item.is-error')
      await failed.locator('.cl-upload-item__error.is-bar:has-text("存储空间已满")').waitFor()
      await waitFor(async () => (await item(files, '数据').locator('.cl-upload-item__actions').count()) === 2, { what: 'the other two uploads' })

      await failed.locator('.cl-upload-item__close').click()
      await waitFor(async () => (await item(files, '数据').locator('.cl-upload-item').count()) === 2, { what: 'the failed tile gone' })
      const sent = await submitForm(files, { fixture: ctx.fixture, op: `${NS}/add` })
      const addresses = JSON.parse(sent.body.data)
      assert.deepEqual(addresses.map((a) => decodeURIComponent(a).replace(/^.*_/, '')), ['a.txt', 'c.txt'])
    },
  },
]

