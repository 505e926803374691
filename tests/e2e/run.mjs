// End-to-end runner: the built console (dist/) in headless Chromium against the fixture server.
// Every *.e2e.mjs file here exports `tests`: a list of { name, run(ctx) }, where ctx holds
// `browser` (newContext), `consoleUrl`, `fixture` (lib/fixture.mjs) and `track`.
//
//   node tests/e2e/run.mjs [filter] [--jobs N]
//
// The tests run in parallel worker processes (lib/worker.mjs), each with its own fixture server
// and browser; the job count is --jobs, else ZORVIK_E2E_JOBS, else half the processors.
// Exits non-zero when a test fails; the last line reads "N passed, M failed".
import { fork } from 'node:child_process'
import { availableParallelism } from 'node:os'
import { existsSync, readdirSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { createStaticServer } from './lib/static-server.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const repoRoot = join(here, '..', '..')

function parseArgs(argv) {
  // A test drives a browser, its renderer and the console at once: about two processors each.
  const args = { filter: undefined, jobs: Number(process.env.ZORVIK_E2E_JOBS) || Math.max(1, Math.floor(availableParallelism() / 2)) }
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--jobs') args.jobs = Number(argv[++i])
    else args.filter = argv[i]
  }
  if (!Number.isInteger(args.jobs) || args.jobs < 1) throw new Error('--jobs wants a whole number of at least 1')
  return args
}

async function collect(filter) {
  const files = readdirSync(here).filter((f) => f.endsWith('.e2e.mjs')).sort()
  const queue = []
  for (const f of files) {
    const file = join(here, f)
    const mod = await import(pathToFileURL(file).href)
    // A file whose list is missing or empty would add nothing and say nothing: it fails the run.
    if (!Array.isArray(mod.tests) || mod.tests.length === 0) throw new Error(`${f} exports no list of tests ("tests")`)
    const bad = mod.tests.findIndex((t) => typeof t?.name !== 'string' || typeof t.run !== 'function')
    if (bad >= 0) throw new Error(`${f}: test ${bad} has no name or no run function`)
    mod.tests.forEach((t, index) => {
      const name = `${f.replace('.e2e.mjs', '')}: ${t.name}`
      if (!filter || name.includes(filter)) queue.push({ file, index, name })
    })
  }
  return queue
}

function report(result) {
  if (result.ok) console.log(`ok   ${result.name} (${result.ms} ms)`)
  else console.log(`FAIL ${result.name}\n     ${String(result.error).split("\n").slice(0, 20).join('\n     ')}`)
}

/** Hands the queue's tests to `jobs` workers, one test at a time each; resolves with the results. */
function runAll(queue, jobs, consoleUrl) {
  const results = []
  const total = queue.length
  return new Promise((resolve) => {
    let live = 0
    // Workers that ended before they were ready (no browser, no port): a few, and the rest fails.
    let failedStarts = 0
    const finish = () => {
      if (live === 0 && results.length === total) resolve(results)
    }
    const fail = (test, error) => {
      const lost = { name: test.name, ok: false, ms: 0, error }
      results.push(lost)
      report(lost)
    }
    const startWorker = () => {
      live++
      const worker = fork(join(here, 'lib/worker.mjs'), [], { env: { ...process.env, ZORVIK_E2E_CONSOLE_URL: consoleUrl } })
      let current = null
      let ready = false
      const next = () => {
        current = queue.shift() ?? null
        if (current) worker.send(current)
        else worker.kill('SIGTERM')
      }
      worker.on('message', (msg) => {
        if (msg.ready) {
          ready = true
          return next()
        }
        results.push(msg)
        report(msg)
        current = null
        if (msg.error?.includes('test timed out after')) return // the worker ends itself
        next()
      })
      worker.on('exit', (code) => {
        live--
        if (current) fail(current, `the worker ended (exit ${code}) during the test`)
        if (!ready && ++failedStarts >= 3) {
          for (const test of queue.splice(0)) fail(test, `no worker could start (exit ${code}); see the lines above`)
        }
        if (queue.length > 0) startWorker()
        finish()
      })
    }
    for (let i = 0; i < Math.min(jobs, total); i++) startWorker()
    finish()
  })
}

async function main() {
  if (!existsSync(join(repoRoot, 'dist/index.html'))) {
    console.error('dist/index.html is missing: run "npm run build" first')
    console.log('0 passed, 1 failed')
    return 1
  }
  const { filter, jobs } = parseArgs(process.argv.slice(2))
  const queue = await collect(filter)
  const site = createStaticServer(join(repoRoot, 'dist'))
  const consoleUrl = await site.listen()
  let results
  try {
    results = await runAll(queue, jobs, consoleUrl)
  } finally {
    await site.close()
  }
  const passed = results.filter((r) => r.ok).length
  const failed = results.length - passed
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
