// Headless Chromium for the end-to-end tests: one browser per worker, one fresh context (its own
// local storage, cookies and cache) per test.
import { chromium } from 'playwright-core'

export const CHROMIUM = process.env.ZORVIK_CHROMIUM || '/usr/bin/chromium'

const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

/** `browser.newContext(options)` opens a fresh context; `close()` ends every context and the browser. */
export async function launchBrowser() {
  const chrome = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS })
  const open = new Set()
  const browser = {
    async newContext(options = {}) {
      const context = await chrome.newContext(options)
      open.add(context)
      context.once('close', () => open.delete(context))
      return context
    },
  }
  return {
    browser,
    async closeContexts() {
      for (const c of [...open]) await c.close().catch(() => {})
    },
    async close() {
      await chrome.close().catch(() => {})
    },
  }
}
