// The file space as an operator uses it: categories on the left, a new category, files dropped
// onto the browser and uploaded into it, the numbered selection, deleting (which waits for the
// server), and the picker that puts a stored file into a form.
import assert from 'node:assert/strict'
import { fillForm, formDialog, messageShown, messagesShown, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'
import { PICTURE } from './upload.e2e.mjs'

const PERMS = ['page', 'list', 'add', 'update', 'delete', 'info'].flatMap((op) => [`space:type:${op}`, `space:info:${op}`])

/** The file-space page with the seeded categories ("图片" with three pictures, "文档"). */
async function openSpace(ctx) {
  await ctx.fixture.switches({ perms: PERMS })
  const opened = await openSignedIn(ctx, '/space/list')
  await waitFor(async () => (await categories(opened.page)).join() === '图片,文档', { what: 'the seeded categories' })
  await waitFor(async () => (await tiles(opened.page).count()) === 3, { what: 'the first category\'s files' })
  return opened
}

const categories = async (page) => (await page.locator('.cl-view-group__item').allTextContents()).map((s) => s.trim())
const tiles = (page) => page.locator('.cl-upload-space-inner__file')
const tile = (page, name) => tiles(page).filter({ has: page.locator(`img[src$="_${encodeURIComponent(name)}"]`) })

/** The selection numbers of the tiles, by file name (0: not selected). */
const places = (page) =>
  tiles(page).evaluateAll((list) =>
    Object.fromEntries(
      list.map((el) => [decodeURIComponent(el.querySelector('img')?.getAttribute('src') ?? '').replace(/^.*_/, ''), Number(el.querySelector('.cl-upload-space-inner__place')?.textContent ?? 0)]),
    ),
  )

/** Drops files onto `selector` as if dragged there from the desktop. */
async function dropFiles(page, selector, files) {
  const transfer = await page.evaluateHandle((list) => {
    const dt = new DataTransfer()
    for (const f of list) dt.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name, { type: f.type }))
    return dt
  }, files.map((f) => ({ ...f, data: f.data.toString('base64') })))
  await page.dispatchEvent(selector, 'drop', { dataTransfer: transfer })
}

/** Answers the confirmation box with OK after checking its text. */
async function confirm(page, text) {
  const box = page.locator('.el-message-box:visible')
  await box.waitFor()
  assert.equal((await box.locator('.el-message-box__title').textContent()).trim(), '提示')
  assert.equal((await box.locator('.el-message-box__message').textContent()).trim(), text)
  await box.locator('.el-message-box__btns button.el-button--primary').click()
}

const picture = (name) => ({ name, type: 'image/png', data: PICTURE })

/** Opens the upload demo page and the file-space picker of the field `field`. */
async function openPicker(ctx, field) {
  await ctx.fixture.switches({
    perms: PERMS,
    menus: [{ id: 1, parentId: null, name: '上传示例', router: '/demo/plugins', type: 1, orderNum: 1, isShow: true, viewPath: 'modules/demo/views/plugin-demos.vue' }],
  })
  const { page } = await openSignedIn(ctx, '/demo/plugins?plugin=upload')
  const picker = page.locator(field)
  await picker.locator('.cl-upload-space__trigger button').click()
  const dialog = page.locator('.cl-upload-space__dialog:visible')
  await dialog.waitFor()
  return { page, picker, dialog }
}

export const tests = [
  {
    name: 'creates a category and uploads files dropped onto the browser into it',
    async run(ctx) {
      const { fixture } = ctx
      const { page } = await openSpace(ctx)

      await page.click('.cl-view-group__icon.is-add')
      const dialog = formDialog(page)
      await dialog.waitFor()
      await fillForm(dialog, { 名称: '截图' })
      const added = await submitForm(dialog, { fixture, op: 'admin/space/type/add' })
      assert.equal(added.body.name, '截图')
      await waitFor(async () => (await categories(page)).includes('截图'), { what: 'the new category in the list' })
      const classifyId = (await fixture.records('admin/space/type')).find((c) => c.name === '截图').id
      await page.locator('.cl-view-group__item', { hasText: '截图' }).click()
      await page.locator('.cl-upload-space-inner__empty').waitFor()

      const after = Date.now()
      await dropFiles(page, '.cl-upload-space-inner__body', [picture('first.png'), picture('second.png')])
      const adds = await waitFor(async () => {
        const seen = await fixture.requests('admin/space/info/add', { after })
        return seen.length === 2 && seen
      }, { what: 'both dropped files added to the space' })
      for (const add of adds) {
        assert.equal(add.body.classifyId, classifyId)
        assert.match(add.body.url, /^http:\/\/127\.0\.0\.1:\d+\/uploads\/[0-9a-f]{32}_(first|second)\.png$/)
        assert.ok(!String(add.body.preload).startsWith('blob:'), 'the space keeps the stored address, not the page\'s own')
      }
      assert.deepEqual(adds.map((a) => a.body.name).sort(), ['first.png', 'second.png'])

      // Reloaded from the server, the category holds the two pictures.
      await page.click('.cl-upload-space-inner__refresh')
      await waitFor(async () => Object.keys(await places(page)).sort().join() === 'first.png,second.png', { what: 'the two stored files' })
      await waitFor(() => tiles(page).locator('img').evaluateAll((imgs) => imgs.every((i) => i.complete && i.naturalWidth === 4)), { what: 'the pictures to load' })
    },
  },

  {
    name: 'numbers the selection, and deletes the selected files once the server agrees',
    async run(ctx) {
      const { fixture } = ctx
      const { page } = await openSpace(ctx)
      const at = { position: { x: 20, y: 60 } }

      // Clicks number the selection; a selected tile clicked again leaves it and the rest move up.
      await tile(page, 'picture-1.png').click(at)
      await tile(page, 'picture-3.png').click(at)
      assert.deepEqual(await places(page), { 'picture-1.png': 1, 'picture-2.png': 0, 'picture-3.png': 2 })
      await tile(page, 'picture-1.png').click(at)
      assert.deepEqual(await places(page), { 'picture-1.png': 0, 'picture-2.png': 0, 'picture-3.png': 1 })
      await tile(page, 'picture-1.png').click(at)

      const before = Date.now()
      await page.click('.cl-upload-space-inner__delete')
      await confirm(page, '此操作将删除文件, 是否继续?')
      const sent = await fixture.request('admin/space/info/delete', { after: before })
      assert.deepEqual([...sent.body.ids].sort(), [1, 3])
      await messageShown(page, '删除成功')
      await waitFor(async () => Object.keys(await places(page)).join() === 'picture-2.png', { what: 'only the file left in the grid' })
      assert.deepEqual((await fixture.records('admin/space/info')).map((f) => f.id), [2])
      assert.equal(await page.locator('.cl-upload-space-inner__delete').isDisabled(), true)
    },
  },

  {
    name: 'a delete the server refuses shows its message and keeps the files',
    async run(ctx) {
      const { fixture } = ctx
      const { page } = await openSpace(ctx)
      await fixture.switches({ fail: { 'admin/space/info/delete': { code: 1001, message: '文件正在使用' } } })
      await tile(page, 'picture-2.png').click({ position: { x: 20, y: 60 } })
      await page.click('.cl-upload-space-inner__delete')
      await confirm(page, '此操作将删除文件, 是否继续?')
      await messageShown(page, '文件正在使用')
      assert.equal(await tiles(page).count(), 3)
      assert.ok(!(await messagesShown(page)).some((m) => m.text === '删除成功'))
      assert.equal((await fixture.records('admin/space/info')).length, 3)
    },
  },

  {
    name: 'the picker puts a stored picture into a form, and the dialog counts the choice',
    async run(ctx) {
      const { fixture } = ctx
      const { page, picker, dialog } = await openPicker(ctx, '.demo-upload-space__cover')
      await waitFor(async () => (await dialog.locator('.cl-upload-space-inner__file').count()) === 3, { what: 'the files in the picker' })
      // The picker only lists pictures here.
      assert.equal((await fixture.request('admin/space/info/page')).body.type, 'image')
      const choose = dialog.locator('.cl-upload-space__choose')
      assert.equal((await choose.textContent()).trim(), '选择 0/1 个')
      assert.equal(await choose.isDisabled(), true)

      // One file at most: a second click replaces the choice.
      const files = dialog.locator('.cl-upload-space-inner__file')
      await files.nth(0).click({ position: { x: 20, y: 60 } })
      await files.nth(1).click({ position: { x: 20, y: 60 } })
      const stored = await files.nth(1).locator('img').getAttribute('src')
      assert.equal((await choose.textContent()).trim(), '选择 1/1 个')
      await choose.click()
      await dialog.waitFor({ state: 'hidden' })

      await waitFor(async () => JSON.parse(await page.locator('.demo-upload-space__value').textContent()).cover === stored, { what: 'the form to hold the chosen address' })
      const shown = picker.locator('.cl-upload-space__list img')
      await shown.waitFor()
      assert.equal(await shown.getAttribute('src'), stored)
    },
  },
  {
    name: 'the picker\'s own list of chosen files can be reordered by dragging',
    async run(ctx) {
      const { page, picker, dialog } = await openPicker(ctx, '.demo-upload-space__pictures')
      const files = dialog.locator('.cl-upload-space-inner__file')
      await waitFor(async () => (await files.count()) === 3, { what: 'the files in the picker' })
      await files.nth(0).click({ position: { x: 20, y: 60 } })
      await files.nth(1).click({ position: { x: 20, y: 60 } })
      const chosen = [await files.nth(0).locator('img').getAttribute('src'), await files.nth(1).locator('img').getAttribute('src')]
      await dialog.locator('.cl-upload-space__choose').click()
      await dialog.waitFor({ state: 'hidden' })

      const shown = () => picker.locator('.cl-upload-space__list img').evaluateAll((list) => list.map((i) => i.getAttribute('src')))
      await waitFor(async () => (await shown()).length === 2, { what: 'the chosen files below the button' })
      assert.deepEqual(await shown(), chosen)
      const tiles = picker.locator('.cl-upload-space__list .cl-upload__tile')
      await tiles.nth(1).dragTo(tiles.nth(0))
      await waitFor(async () => JSON.stringify(await shown()) === JSON.stringify([...chosen].reverse()), { what: 'the list reordered' })
    },
  },
]

