// One end-to-end worker process: its own fixture server on its own port and its own headless
// Chromium. It runs the tests the runner hands it one at a time, each in fresh browser contexts
// against a freshly reset fixture, and reports each result. A test that runs over its time ends
// the worker (the runner starts another), so nothing of it can leak into the next test.
import { pathToFileURL } from 'node:url'
import { launchBrowser } from './browser.mjs'
import { startFixture } from './fixture.mjs'

export const TEST_TIMEOUT_MS = 60_000

const consoleUrl = process.env.ZORVIK_E2E_CONSOLE_URL
const modules = new Map()

async function testOf(file, index) {
  if (!modules.has(file)) modules.set(file, await import(pathToFileURL(file).href))
  return modules.get(file).tests[index]
}

async function main() {
  const fixture = await startFixture()
  const chrome = await launchBrowser()
  let quitting = false
  const quit = async (code) => {
    if (quitting) return
    quitting = true
    await chrome.close()
    await fixture.stop()
    process.exit(code)
  }
  process.on('SIGTERM', () => void quit(1))
  process.on('disconnect', () => void quit(1))

  process.on('message', async ({ file, index, name }) => {
    const started = Date.now()
    const test = await testOf(file, index)
    let error
    let timer
    try {
      await fixture.reset()
      await Promise.race([
        test.run({ fixture, consoleUrl, browser: chrome.browser, track: () => {} }),
        new Promise((_, reject) => {
          // A test that moves replies of tens of megabytes says it needs longer.
          const limit = test.timeout ?? TEST_TIMEOUT_MS
          timer = setTimeout(() => reject(new Error(`test timed out after ${limit / 1000} s`)), limit)
        }),
      ])
    } catch (err) {
      error = String(err?.stack ?? err)
    } finally {
      clearTimeout(timer)
    }
    const timedOut = error?.includes('test timed out after')
    if (!timedOut) await chrome.closeContexts()
    process.send({ name, ok: !error, ms: Date.now() - started, error })
    if (timedOut) await quit(0)
  })
  process.send({ ready: true })
}

main().catch((err) => {
  console.error(err)
  process.exit(1)
})
