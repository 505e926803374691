// Starts what an end-to-end test needs: the fixture administration server and the static server of
// the built console (each in a child process, stopped by its PID), and headless Chromium.
import { spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, dirname } from 'node:path'
import { fileURLToPath } from 'node:url'
import { chromium } from 'playwright-core'

const here = dirname(fileURLToPath(import.meta.url))
export const repoRoot = join(here, '..', '..', '..')

export const CHROMIUM = process.env.ZORVIK_CHROMIUM || '/usr/bin/chromium'
const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

/** Runs a Node script that prints "... listening <url>" and resolves with {url, pid, stop}. */
function startChild(script, args = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [script, ...args], { stdio: ['ignore', 'pipe', 'inherit'] })
    let out = ''
    const timer = setTimeout(() => reject(new Error(`${script} did not start`)), 10000)
    child.stdout.on('data', (d) => {
      out += d
      const m = out.match(/listening (http:\/\/127\.0\.0\.1:\d+)/)
      if (m) {
        clearTimeout(timer)
        resolve({
          url: m[1],
          pid: child.pid,
          stop: () =>
            new Promise((ok) => {
              if (child.exitCode !== null) return ok()
              child.once('exit', () => ok())
              process.kill(child.pid, 'SIGTERM')
            }),
        })
      }
    })
    child.once('exit', (code) => {
      clearTimeout(timer)
      reject(new Error(`${script} exited with ${code}`))
    })
  })
}

export async function startFixture() {
  const fx = await startChild(join(repoRoot, 'tests/fixture-server/server.mjs'))
  const call = async (path, body) => {
    const res = await fetch(fx.url + path, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) })
    return res.json()
  }
  return {
    ...fx,
    reset: () => call('/__fixture/reset', {}),
    journal: () => call('/__fixture/journal'),
    switches: (s) => call('/__fixture/switch', s),
    token: (opts = {}) => call('/__fixture/token', opts),
    state: () => call('/__fixture/state'),
  }
}

export async function startConsoleServer() {
  return startChild(join(here, 'serve-dist.mjs'), [join(repoRoot, 'dist')])
}

/**
 * Headless Chromium, one browser per context so each gets a fresh --user-data-dir of its own.
 * `browser.newContext()` starts one; closing the context stops that browser and drops its profile.
 */
export async function launchBrowser() {
  const open = new Set()
  const browser = {
    async newContext(options = {}) {
      const profile = mkdtempSync(join(tmpdir(), 'zorvik-e2e-'))
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: CHROMIUM,
        headless: true,
        args: CHROMIUM_ARGS.filter((a) => a !== '--headless'),
        ...options,
      })
      const close = context.close.bind(context)
      context.close = async () => {
        open.delete(context)
        await close().catch(() => {})
        rmSync(profile, { recursive: true, force: true })
      }
      open.add(context)
      return context
    },
  }
  return {
    browser,
    async close() {
      for (const c of [...open]) await c.close()
    },
  }
}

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

export async function waitFor(fn, { timeout = 10000, interval = 50, what = 'condition' } = {}) {
  const end = Date.now() + timeout
  for (;;) {
    const v = await fn()
    if (v) return v
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`)
    await new Promise((r) => setTimeout(r, interval))
  }
}
