// End-to-end runner: the built console (dist/) in headless Chromium against the fixture server.
// Every *.e2e.mjs file here exports `tests`: a list of { name, run(ctx) }.
// Exits non-zero when a test fails; the last line reads "N passed, M failed".
import { readdirSync, existsSync } from 'node:fs'
import { join, dirname } from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { launchBrowser, startConsoleServer, startFixture, repoRoot } from './lib/harness.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const filter = process.argv[2]

async function main() {
  if (!existsSync(join(repoRoot, 'dist/index.html'))) {
    console.error('dist/index.html is missing: run "npm run build" first')
    console.log('0 passed, 1 failed')
    return 1
  }
  const files = readdirSync(here).filter((f) => f.endsWith('.e2e.mjs')).sort()
  const suites = []
  for (const f of files) {
    const mod = await import(pathToFileURL(join(here, f)).href)
    for (const t of mod.tests ?? []) {
      const name = `${f.replace('.e2e.mjs', '')}: ${t.name}`
      if (!filter || name.includes(filter)) suites.push({ ...t, name })
    }
  }

  let passed = 0
  let failed = 0
  const fixture = await startFixture()
  const site = await startConsoleServer()
  const chrome = await launchBrowser()
  try {
    for (const t of suites) {
      await fixture.reset()
      const started = Date.now()
      const opened = []
      const ctx = { fixture, consoleUrl: site.url, browser: chrome.browser, track: (c) => opened.push(c) }
      try {
        await Promise.race([
          t.run(ctx),
          new Promise((_, reject) => setTimeout(() => reject(new Error('test timed out after 60 s')), 60000)),
        ])
        passed++
        console.log(`ok   ${t.name} (${Date.now() - started} ms)`)
      } catch (err) {
        failed++
        console.log(`FAIL ${t.name}\n     ${String(err?.stack ?? err).split('\n').slice(0, 6).join('\n     ')}`)
      } finally {
        for (const c of opened) await c.close().catch(() => {})
      }
    }
  } finally {
    await chrome.close().catch(() => {})
    await site.stop()
    await fixture.stop()
  }
  console.log(`${passed} passed, ${failed} failed`)
  return failed === 0 && passed > 0 ? 0 : 1
}

main().then(
  (code) => process.exit(code),
  (err) => {
    console.error(err)
    console.log('0 passed, 1 failed')
    process.exit(1)
  },
)
