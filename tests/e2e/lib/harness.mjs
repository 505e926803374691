// The shared steps of the end-to-end tests: opening the console (fresh, or signed in at a path),
// the shell's page API stand-in, and waiting. The CRUD steps are in crud.mjs, the fixture server's
// controls (journal, switches, records) in fixture.mjs; README.md lists them all.
import { waitFor } from './wait.mjs'

export { waitFor }
export { crudRows, search, openForm, fillForm, submitForm, formDialog } from './crud.mjs'

/** A menu record of type 1 (a page) as a server's menu list holds it; orderNum follows the id. */
export const menuPage = (id, name, router, viewPath, parentId = null) => ({ id, parentId, name, router, type: 1, orderNum: id, isShow: true, viewPath })

/** A system entry of the configuration, pointing at `url`. */
export const systemEntry = (url, extra = {}) => ({ systemId: 1, label: '本地', value: url, type: 'prod', ...extra })

/** The system configuration as the sign-in page stores it: a JSON text of the list. */
export function sysConfig(list) {
  return JSON.stringify(JSON.stringify(list))
}

/**
 * A fresh page of the console origin with local storage seeded, then opened at `path`.
 * `storage` maps keys to values stored as JSON text (as the console's storage helper does).
 */
export async function openConsole(browser, consoleUrl, { storage = {}, raw = {}, path = '/', shell = null } = {}) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 770 } })
  const page = context.pages()[0] ?? (await context.newPage())
  const logs = []
  page.on('console', (m) => logs.push(`${m.type()}: ${m.text()}`))
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`))
  await page.addInitScript(() => {
    // When the preload screen fades, for ordering checks.
    const watch = () => {
      const el = document.getElementById('Loading')
      if (!el) return
      new MutationObserver(() => {
        if (el.classList.contains('is-hide') && !window.__hiddenAt) window.__hiddenAt = Date.now()
      }).observe(el, { attributes: true })
    }
    document.addEventListener('DOMContentLoaded', watch)
    // Every message shown, however briefly (messages leave after three seconds), with its place,
    // z-index and whether its top edge is what one sees there (nothing lies over it).
    window.__messages = []
    new MutationObserver((changes) => {
      for (const c of changes)
        for (const n of c.addedNodes) {
          if (n.nodeType !== 1 || !n.classList.contains('el-message')) continue
          const r = n.getBoundingClientRect()
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + 1)
          window.__messages.push({
            text: n.textContent.trim(),
            top: parseFloat(n.style.top),
            zIndex: getComputedStyle(n).zIndex,
            topEdgeVisible: !!hit && n.contains(hit),
          })
        }
    }).observe(document, { childList: true, subtree: true })
  })
  if (shell) await page.addInitScript(shell.script, shell.arg)
  await page.goto(consoleUrl + '/__blank')
  await page.evaluate(
    ([s, r]) => {
      localStorage.clear()
      for (const [k, v] of Object.entries(s)) localStorage.setItem(k, JSON.stringify(v))
      for (const [k, v] of Object.entries(r)) localStorage.setItem(k, v)
    },
    [storage, raw],
  )
  await page.goto(consoleUrl + path)
  return { context, page, logs }
}

/** A stand-in for the shell's page API that records every command (window.__shellCalls). */
export const fakeShell = {
  script: (label) => {
    const calls = []
    const callbacks = new Map()
    let next = 1
    window.__shellCalls = calls
    window.__ZORVIK_OS__ = Object.freeze({ eol: '\n', os_type: 'linux', platform: 'linux', family: 'unix', version: '6', arch: 'x86_64', exe_extension: '' })
    window.__ZORVIK__ = Object.freeze({
      invoke(cmd, args = {}) {
        calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) })
        if (cmd === 'plugin:store|load') return Promise.resolve(7)
        if (cmd === 'plugin:window|get_all_windows') return Promise.resolve(['main', 'login'])
        if (cmd === 'plugin:updater|check') return Promise.resolve(null)
        return Promise.resolve(null)
      },
      transformCallback(fn) {
        const id = next++
        callbacks.set(id, fn)
        return id
      },
      unregisterCallback(id) {
        callbacks.delete(id)
      },
      metadata: { currentWindow: { label }, currentWebview: { windowLabel: label, label } },
    })
  },
}

/** Storage that holds a live token pair from the fixture and the one system `fixture.url`. */
export async function signedInStorage(fixture, { system = systemEntry(fixture.url) } = {}) {
  const pair = await fixture.token()
  return {
    pair,
    storage: { sys_config: JSON.stringify([system]), token: pair.token, refreshToken: pair.refreshToken },
    raw: { token_deadtime: String(Date.now() + 3600e3), refreshToken_deadtime: String(Date.now() + 7200e3) },
  }
}

/**
 * The console at `path`, signed in with a fresh token pair, in the window `window` ("main") of the
 * shell stand-in. Resolves with {context, page, logs, pair}; the context is closed after the test.
 */
export async function openSignedIn({ browser, consoleUrl, fixture, track }, path = '/', { window = 'main', storage = {}, raw = {} } = {}) {
  const signed = await signedInStorage(fixture)
  const opened = await openConsole(browser, consoleUrl, {
    storage: { ...signed.storage, ...storage },
    raw: { ...signed.raw, ...raw },
    path,
    shell: { script: fakeShell.script, arg: window },
  })
  track(opened.context)
  return { ...opened, pair: signed.pair }
}

/** Waits until a message containing `text` has been shown (it may have gone again) and resolves
 * with what was recorded when it appeared: {text, top, zIndex, topEdgeVisible}. */
export function messageShown(page, text, { timeout = 10000 } = {}) {
  return waitFor(() => page.evaluate((t) => window.__messages.find((m) => m.text.includes(t)), text), {
    timeout,
    what: `the message "${text}"`,
  })
}

/** Every message shown so far, as `messageShown` records them. */
export const messagesShown = (page) => page.evaluate(() => window.__messages)

/** Waits until the preload screen has faded (the first navigation has resolved). */
export async function preloadHidden(page) {
  await waitFor(() => page.evaluate(() => document.getElementById('Loading')?.classList.contains('is-hide')), {
    what: 'the preload screen to fade',
  })
}

/** The commands the page sent to the shell stand-in, as "<command> <JSON arguments>". */
export const shellCalls = (page) => page.evaluate(() => window.__shellCalls.map((c) => c.cmd + ' ' + JSON.stringify(c.args)))
