// Uploading a picture as an operator does, on the personal page's avatar: to the server itself and
// straight to each cloud store (the stand-ins of tests/fixtures/cloud-stores), with the progress
// shown on the tile, the saved address read back from the store; a refusing store leaves its
// error on the tile and the old avatar in what is saved.
import assert from 'node:assert/strict'
import { defaultMenus } from '../fixture-server/server.mjs'
import { fillForm, messageShown, openForm, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'

// A 4 x 4 blue picture.
export const PICTURE = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEUlEQVR4nGNwmPcfjhiI4wAA+4Id0fSdj10AAAAASUVORK5CYII=', 'base64')

/** Where the store stand-ins listen and what they were sent. */
export async function cloudStores(fixture) {
  return (await fetch(fixture.url + '/cloud-stores')).json()
}

/** Records every percentage the tiles' progress overlays show (they may come and go quickly). */
export async function watchProgress(page) {
  await page.evaluate(() => {
    window.__percents = []
    const note = () => {
      for (const el of document.querySelectorAll('.cl-upload-item__percent')) {
        const text = el.textContent.trim()
        if (window.__percents.at(-1) !== text) window.__percents.push(text)
      }
    }
    new MutationObserver(note).observe(document.body, { childList: true, subtree: true, characterData: true })
  })
}

const percents = (page) => page.evaluate(() => window.__percents)

/** The personal page with its avatar chooser; the upload-mode answer is held back a little so the
 * tile's progress overlay is seen before anything is sent. */
async function openAvatar(ctx, uploadMode) {
  await ctx.fixture.switches({ uploadMode, latency: { 'admin/base/comm/uploadMode': 300 } })
  const opened = await openSignedIn(ctx, '/my/info')
  await opened.page.waitForSelector('.my-info .cl-upload__tile')
  await watchProgress(opened.page)
  return opened
}

/** Clicks the avatar tile and chooses the picture as its replacement. */
async function chooseAvatar(page, name = 'avatar.png') {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('.my-info .cl-upload__tile')])
  await chooser.setFiles({ name, mimeType: 'image/png', buffer: PICTURE })
}

/** Saves the page; resolves with the body the server was sent. */
async function save(page, fixture) {
  const after = Date.now()
  await page.click('.my-info button.el-button--primary')
  return (await fixture.request('admin/base/comm/personUpdate', { after })).body
}

const tile = (page) => page.locator('.my-info .cl-upload-item')

// Where each store serves what it stored, below its root.
const SERVED = { local: '/uploads/', cos: '/', oss: '/cdn/', qiniu: '/cdn/', aws: '/bucket/', minio: '/bucket/' }

export const tests = [
  ...Object.entries(SERVED).map(([mode, served]) => ({
    name: `uploads an avatar in ${mode} mode and saves the stored address`,
    async run(ctx) {
      const { page } = await openAvatar(ctx, mode)
      await chooseAvatar(page)
      await page.locator('.my-info .cl-upload-item__progress').waitFor()
      await page.locator('.my-info .cl-upload-item__progress').waitFor({ state: 'detached' })
      await tile(page).locator('.cl-upload-item__actions').waitFor({ state: 'attached' })
      assert.equal(await tile(page).locator('.cl-upload-item__error').count(), 0)
      const seen = await percents(page)
      assert.equal(seen[0], '0%', `progress shown from 0: ${seen}`)
      assert.ok(seen.every((p) => /^\d+%$/.test(p) && parseInt(p) < 100), `progress numbers below 100 while shown: ${seen}`)

      const sent = await save(page, ctx.fixture)
      const store = (await cloudStores(ctx.fixture))[mode]
      // Cloud keys lie below the plugin's folder, percent-encoded as a whole.
      const folder = mode === 'local' ? '' : 'app%2Fbase%2F'
      assert.ok(sent.headImg?.startsWith(store.root + served + folder), `saved ${sent.headImg}`)
      assert.match(sent.headImg, /[0-9a-f]{32}_avatar\.png$/)
      if (mode !== 'local') assert.equal(store.journal.at(-1).authorization, null, 'no token reaches a cloud store')
      const stored = await fetch(sent.headImg)
      assert.equal(stored.status, 200)
      assert.deepEqual(Buffer.from(await stored.arrayBuffer()), PICTURE)

      // The tile's preview shows the picture the store serves.
      await tile(page).hover()
      await tile(page).locator('.cl-upload-item__action.is-preview').click()
      const viewed = page.locator('.el-image-viewer__img')
      await viewed.waitFor()
      assert.equal(await viewed.getAttribute('src'), sent.headImg)
      await waitFor(() => viewed.evaluate((el) => el.complete && el.naturalWidth === 4), { what: 'the stored picture to load' })
    },
  })),

  {
    name: 'a store that refuses leaves its error on the tile and the old avatar in what is saved',
    async run(ctx) {
      await ctx.fixture.switches({ storeFail: { oss: { status: 403, message: 'Access Denied' } } })
      const { page } = await openAvatar(ctx, 'oss')
      await chooseAvatar(page)
      const error = tile(page).locator('.cl-upload-item__error.is-bar')
      await error.waitFor()
      assert.equal((await error.textContent()).trim(), '403 Access Denied')
      await messageShown(page, '403 Access Denied')
      const sent = await save(page, ctx.fixture)
      assert.equal(sent.headImg, undefined)
      assert.deepEqual((await cloudStores(ctx.fixture)).oss.keys, [])

      // The failed tile can be replaced: the store answers again and the next try goes through.
      await ctx.fixture.switches({ storeFail: { oss: null } })
      await chooseAvatar(page, 'second.png')
      await waitFor(async () => (await tile(page).locator('.cl-upload-item__error').count()) === 0 && (await tile(page).locator('.cl-upload-item__actions').count()) === 1, {
        what: 'the second try to finish',
      })
      assert.match((await save(page, ctx.fixture)).headImg, /_second\.png$/)
    },
  },

  {
    name: 'an upload-mode reply of an unknown shape ends in a message and nothing sent',
    async run(ctx) {
      const { page } = await openAvatar(ctx, { kind: 'cloud' })
      await chooseAvatar(page)
      await messageShown(page, '文件上传失败')
      await tile(page).locator('.cl-upload-item__error.is-bar').waitFor()
      assert.equal((await save(page, ctx.fixture)).headImg, undefined)
      const stores = await cloudStores(ctx.fixture)
      assert.deepEqual(Object.values(stores).flatMap((s) => s.journal), [])
    },
  },

  {
    name: 'hostile file names are shown as text, keep their keys in the store\'s folder, and a hostile stored address is refused',
    async run(ctx) {
      const PARAM = 'admin/base/sys/param'
      const menus = [...defaultMenus(), { id: 20, parentId: 1, name: '参数配置', router: '/sys/param', type: 1, orderNum: 3, viewPath: 'modules/base/views/param/index.vue', isShow: true }]
      await ctx.fixture.switches({ menus, perms: ['add', 'update', 'delete', 'info', 'page'].map((p) => `base:sys:param:${p}`) })
      const { page } = await openSignedIn(ctx, '/sys/param')
      await page.setViewportSize({ width: 1280, height: 720 })
      // The server answers one upload with an address that is no http(s) address.
      await page.route('**/admin/base/comm/upload', (route) =>
        (route.request().postDataBuffer() ?? Buffer.alloc(0)).includes('evil.txt')
          ? route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ code: 1000, data: 'javascript:window.__pwned=1', message: 'success' }) })
          : route.continue(),
      )
      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '附件', keyName: 'files' })
      await dialog.locator('.el-form-item:has(.el-form-item__label:text-is("类型")) .el-radio:has-text("文件")').click()
      const field = dialog.locator('.el-form-item:has(.el-form-item__label:text-is("数据"))')
      const LONG = 'x'.repeat(240)
      const names = ['../../etc/passwd', '<img src=x onerror=document.body.dataset.pwned=1>.png', `${LONG}.pdf`, '\u202Egnp.exe', 'a?b&c#d.txt', 'noextension', 'evil.txt']
      const seeded = new Set((await cloudStores(ctx.fixture)).local.keys)
      await field.locator('input.el-upload__input').setInputFiles(names.map((name) => ({ name, mimeType: 'text/plain', buffer: Buffer.from('x') })))

      const tiles = field.locator('.cl-upload-item')
      await waitFor(async () => (await field.locator('.cl-upload-item__actions').count()) === 6 && (await field.locator('.cl-upload-item.is-error').count()) === 1, {
        what: 'six uploads done and one refused',
      })
      // Shown as text: the names (without directory, extension and direction overrides), no markup.
      const shown = await tiles.locator('.cl-upload-item__name').allTextContents()
      assert.deepEqual(shown, ['passwd', '<img src=x onerror=document.body.dataset.pwned=1>', LONG, 'gnp', 'a?b&c#d', 'noextension', 'evil'])
      assert.equal(await page.locator('[onerror]').count(), 0)
      assert.equal(await page.evaluate(() => document.body.dataset.pwned), undefined)
      // The long name is cut on its tile; nothing reaches past the dialog.
      const long = tiles.nth(2).locator('.cl-upload-item__name')
      assert.ok(await long.evaluate((el) => el.scrollWidth > el.clientWidth), 'the long name is cut')
      assert.equal(await dialog.evaluate((d) => Math.max(0, ...[...d.querySelectorAll('.cl-dialog__container .el-scrollbar__wrap')].map((w) => w.scrollWidth - w.clientWidth))), 0)

      // The refused address never becomes a link or a value.
      const refused = tiles.nth(6)
      assert.equal((await refused.locator('.cl-upload-item__error.is-bar').textContent()).trim(), '文件上传失败')
      assert.equal(await page.locator('a[href^="javascript:"], iframe[src^="javascript:"]').count(), 0)
      await refused.locator('.cl-upload-item__close').click()

      // Every key stayed in the store's folder: one name part, after the file id.
      const keys = (await cloudStores(ctx.fixture)).local.keys.filter((k) => !seeded.has(k))
      assert.equal(keys.length, 6)
      for (const key of keys) assert.match(key, /^[0-9a-f]{32}_[^/\\]+$/, key)
      const sent = await submitForm(dialog, { fixture: ctx.fixture, op: `${PARAM}/add` })
      const addresses = JSON.parse(sent.body.data)
      assert.equal(addresses.length, 6)
      assert.ok(addresses.every((a) => /^http:\/\/127\.0\.0\.1:\d+\/uploads\//.test(a)), addresses.join(' '))
    },
  },
]

