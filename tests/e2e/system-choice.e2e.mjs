// The sign-in page's system configuration and choice, against what an operator may paste and what
// an earlier session may have left: oversized and duplicate configurations are refused with their
// reason and nothing is kept; a token pair never follows the operator to another system.
import assert from 'node:assert/strict'
import { createCipheriv, pbkdf2Sync, randomBytes } from 'node:crypto'
import { fakeShell, openConsole, sysConfig, systemEntry, waitFor } from './lib/harness.mjs'

/** A system configuration text for these systems, made as the console's producer makes it. */
function configText(list, passphrase = 'qorta') {
  const salt = randomBytes(16)
  const iv = randomBytes(16)
  const key = pbkdf2Sync(Buffer.from(passphrase, 'utf8'), salt, 100_000, 32, 'sha256')
  const c = createCipheriv('aes-256-cbc', key, iv)
  const body = Buffer.concat([c.update(JSON.stringify(list), 'utf8'), c.final()])
  return Buffer.concat([salt, iv, body]).toString('base64')
}

async function openLogin({ browser, consoleUrl, track }, options = {}) {
  const opened = await openConsole(browser, consoleUrl, { path: '/login', shell: { script: fakeShell.script, arg: 'login' }, ...options })
  track(opened.context)
  return opened
}

/** Pastes `text` into the open dialog "系统配置", presses its button and resolves with the alert's text. */
async function importRefused(page, text) {
  await page.waitForSelector('.el-dialog textarea', { state: 'visible' })
  await page.locator('.el-dialog textarea').fill(text)
  await page.click('.config-import__ok')
  const box = page.locator('.el-message-box')
  await box.waitFor()
  return (await box.locator('.el-message-box__message').innerText()).trim()
}

/** Closes the alert and waits until it has gone. */
async function dismiss(page) {
  await page.click('.el-message-box .el-button--primary')
  await page.locator('.el-message-box').waitFor({ state: 'hidden' })
}

const kept = (page) => page.evaluate(() => localStorage.getItem('sys_config'))

export const tests = [
  {
    name: 'system choice: a 6 MB configuration of 3,000 systems is refused at once with its reason, nothing kept',
    async run(ctx) {
      const { page } = await openLogin(ctx)
      // Pasted: refused as it comes, before it fills the field. The text is made in the page, with
      // the page's own ciphers, as a producer makes it (handing 6 MB over to the page costs more).
      await page.waitForSelector('.el-dialog textarea', { state: 'visible' })
      const length = await page.evaluate(async ({ url }) => {
        const list = Array.from({ length: 3000 }, (_, i) => ({ systemId: i, label: '系'.repeat(700), value: url, type: 'prod' }))
        const salt = crypto.getRandomValues(new Uint8Array(16))
        const iv = crypto.getRandomValues(new Uint8Array(16))
        const material = await crypto.subtle.importKey('raw', new TextEncoder().encode('qorta'), 'PBKDF2', false, ['deriveKey'])
        const key = await crypto.subtle.deriveKey({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: 100000 }, material, { name: 'AES-CBC', length: 256 }, false, ['encrypt'])
        const body = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-CBC', iv }, key, new TextEncoder().encode(JSON.stringify(list))))
        const bytes = new Uint8Array(32 + body.length)
        bytes.set(salt)
        bytes.set(iv, 16)
        bytes.set(body, 32)
        let bin = ''
        for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000))
        const text = btoa(bin)
        const data = new DataTransfer()
        data.setData('text/plain', text)
        document.querySelector('.el-dialog textarea').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
        window.__bigText = text
        return text.length
      }, { url: ctx.fixture.url })
      assert.ok(length > 6e6, `the text is ${length} characters`)
      await page.locator('.el-message-box').waitFor()
      assert.match(await page.locator('.el-message-box__message').innerText(), /^系统配置过大/)
      assert.equal(await page.locator('.el-dialog textarea').inputValue(), '')
      await dismiss(page)
      // Put in otherwise (typed or dropped), the button refuses it with the same reason.
      await page.evaluate(() => {
        const area = document.querySelector('.el-dialog textarea')
        area.value = window.__bigText.slice(0, 300 * 1024)
        area.dispatchEvent(new Event('input', { bubbles: true }))
      })
      await page.click('.config-import__ok')
      await page.locator('.el-message-box').waitFor()
      assert.match(await page.locator('.el-message-box__message').innerText(), /^系统配置过大/)
      assert.equal(await kept(page), null)
    },
  },
  {
    name: 'system choice: configurations with too many systems or one id twice are refused with their reason, nothing kept',
    async run(ctx) {
      const { page } = await openLogin(ctx)
      const many = Array.from({ length: 3000 }, (_, i) => ({ systemId: i, label: 's', value: 'http://127.0.0.1:9' }))
      assert.match(await importRefused(page, configText(many)), /^系统配置中的系统过多：3000 个/)
      await dismiss(page)
      // One id twice: one system's name would lead to the other's server.
      const twice = [systemEntry(ctx.fixture.url, { label: '甲' }), systemEntry('http://127.0.0.1:9', { label: '乙' })]
      assert.equal(await importRefused(page, configText(twice)), '系统配置中有重复的系统编号：1')
      await dismiss(page)
      assert.equal(await kept(page), null)
      // The dialog is still open with the text, for the operator to mend.
      assert.equal(await page.isVisible('.el-dialog textarea'), true)
    },
  },
  {
    name: 'system choice: a list kept earlier with one id twice is offered as no system, and asked for again',
    async run(ctx) {
      const twice = [systemEntry(ctx.fixture.url, { label: '甲' }), systemEntry('http://127.0.0.1:9', { label: '乙' })]
      const { page } = await openLogin(ctx, { raw: { sys_config: sysConfig(twice) } })
      await page.waitForSelector('.el-dialog textarea', { state: 'visible' })
      await waitFor(() => page.evaluate(() => window.__messages.some((m) => m.text === '系统配置中有重复的系统编号：1')), { what: 'the message' })
      await page.click('.el-dialog__headerbtn')
      await page.click('.login-page__select')
      assert.equal(await page.locator('.el-select-dropdown__item:visible').count(), 0)
    },
  },
  {
    name: 'system choice: a token pair in storage goes when another system is chosen on the sign-in page, and is never sent to it',
    async run(ctx) {
      const pair = await ctx.fixture.token()
      const systems = [systemEntry(ctx.fixture.url, { label: '甲' }), systemEntry(ctx.fixture.url, { systemId: 2, label: '乙' })]
      const { page } = await openLogin(ctx, { storage: { sys_info: systems[0] }, raw: { sys_config: sysConfig(systems) } })
      await page.waitForSelector('.pic-captcha__img')
      // Windows share local storage: a pair another window signed in with on system 甲 is here too.
      await page.evaluate((p) => {
        localStorage.setItem('token', JSON.stringify(p.token))
        localStorage.setItem('token_deadtime', String(Date.now() + 3600e3))
        localStorage.setItem('refreshToken', JSON.stringify(p.refreshToken))
        localStorage.setItem('refreshToken_deadtime', String(Date.now() + 7200e3))
      }, pair)
      await page.click('.login-page__select')
      const after = Date.now()
      await Promise.all([page.waitForNavigation(), page.click('.el-select-dropdown__item:visible:has-text("乙")')])
      const carried = async () =>
        (await ctx.fixture.journal()).filter((e) => e.time >= after && (e.authorization === pair.token || JSON.stringify(e.query).includes(pair.refreshToken)))
      // The new system's page asks for its captcha; with the old pair it would sign in to it first.
      await waitFor(async () => (await carried()).length > 0 || (await page.isVisible('.pic-captcha__img')), { timeout: 30000, what: 'the captcha or a request with the old pair' })
      assert.deepEqual((await carried()).map((e) => e.path), [], 'requests to the new system carried the old pair')
      const stored = await page.evaluate(() => ({ token: localStorage.getItem('token'), refreshToken: localStorage.getItem('refreshToken'), sys: JSON.parse(localStorage.getItem('sys_info')) }))
      assert.deepEqual(stored, { token: null, refreshToken: null, sys: systems[1] })
    },
  },
]
