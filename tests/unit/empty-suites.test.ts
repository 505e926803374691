// @vitest-environment node
// A suite that finds nothing to check fails instead of passing empty: `make test`'s ctest step
// without tests, its browser step without runner, a browser test file without its list, an X11
// test's check under Python's optimisation (which drops assert statements), and the tests' type
// check, which must see every test file Vitest runs.
import { spawnSync } from 'node:child_process'
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import ts from 'typescript'
import { afterEach, describe, expect, it } from 'vitest'

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const made: string[] = []

/** A folder laid out like the repository with only the given files (copied) and folders (linked). */
function skeleton(files: Record<string, string | { copy: string } | { link: string }>): string {
  const dir = mkdtempSync(join(tmpdir(), 'zorvik-suites.'))
  made.push(dir)
  for (const [path, what] of Object.entries(files)) {
    const to = join(dir, path)
    mkdirSync(dirname(to), { recursive: true })
    if (typeof what === 'string') writeFileSync(to, what)
    else if ('copy' in what) copyFileSync(join(ROOT, what.copy), to)
    else symlinkSync(join(ROOT, what.link), to)
  }
  return dir
}

const run = (cwd: string, argv: string[], env: Record<string, string> = {}) => {
  const r = spawnSync(argv[0], argv.slice(1), { cwd, encoding: 'utf8', env: { ...process.env, ...env }, timeout: 60000 })
  return { status: r.status, out: `${r.stdout}${r.stderr}` }
}

afterEach(() => {
  for (const dir of made.splice(0)) rmSync(dir, { recursive: true, force: true })
})

describe('make test', () => {
  const script = { 'scripts/test-all.sh': { copy: 'scripts/test-all.sh' } }

  it('fails its ctest step when the build holds no test, and passes it with one', () => {
    const empty = skeleton({ ...script, 'build/cmake/CTestTestfile.cmake': '# a build with its test targets off\n' })
    const r = run(empty, ['bash', 'scripts/test-all.sh', 'ctest'])
    expect(r.status, r.out).not.toBe(0)
    expect(r.out).toMatch(/No tests were found/)

    const one = skeleton({ ...script, 'build/cmake/CTestTestfile.cmake': 'add_test(one "true")\n' })
    const ok = run(one, ['bash', 'scripts/test-all.sh', 'ctest'])
    expect(ok.status, ok.out).toBe(0)
  })

  it('fails its browser step when the runner is missing, naming it', () => {
    const r = run(skeleton(script), ['bash', 'scripts/test-all.sh', 'e2e'])
    expect(r.status, r.out).not.toBe(0)
    expect(r.out).toContain('tests/e2e/run.mjs')
  })

  it('fails on a step it does not know', () => {
    expect(run(skeleton(script), ['bash', 'scripts/test-all.sh', 'tset']).status).not.toBe(0)
  })
})

describe('the browser runner', () => {
  const runner = (files: Record<string, string>) =>
    skeleton({
      'tests/e2e/run.mjs': { copy: 'tests/e2e/run.mjs' },
      'tests/e2e/lib': { link: 'tests/e2e/lib' },
      'tests/fixture-server': { link: 'tests/fixture-server' },
      'dist/index.html': '<!DOCTYPE html>',
      ...Object.fromEntries(Object.entries(files).map(([name, text]) => [`tests/e2e/${name}`, text])),
    })

  it.each([
    ['no export', 'export const test = [{ name: "x", async run() {} }]\n', /b\.e2e\.mjs exports no list of tests/],
    ['an empty list', 'export const tests = []\n', /b\.e2e\.mjs exports no list of tests/],
    ['an entry without run', 'export const tests = [{ name: "x" }]\n', /b\.e2e\.mjs: test 0 has no name or no run function/],
  ])('fails the run for a test file with %s, naming it', (_what, text, message) => {
    const dir = runner({ 'a.e2e.mjs': 'export const tests = [{ name: "a", async run() {} }]\n', 'b.e2e.mjs': text })
    const r = run(dir, ['node', 'tests/e2e/run.mjs', 'a:'])
    expect(r.status, r.out).toBe(1)
    expect(r.out).toMatch(message)
    expect(r.out).toMatch(/^0 passed, 1 failed$/m)
  })
})

describe('the X11 tests', () => {
  const lib = join(ROOT, 'tests/shell/lib')

  it('check fails under Python optimisation, which drops assert statements', () => {
    const code = 'from zshell import check\ncheck(1 + 1 == 2, "sum")\ncheck(1 + 1 == 3, "one and one make three")\nprint("ok")'
    for (const env of [{}, { PYTHONOPTIMIZE: '1' }] as Record<string, string>[]) {
      const r = run(lib, ['python3', '-c', code], env)
      expect(r.status, r.out).toBe(1)
      expect(r.out).toContain('AssertionError: one and one make three')
      expect(r.out).not.toContain('ok')
    }
  })

  it('are written without assert statements', () => {
    const files = [
      ...readdirSync(join(ROOT, 'tests/shell')).filter((f) => f.endsWith('.py')).map((f) => `tests/shell/${f}`),
      ...readdirSync(lib).filter((f) => f.endsWith('.py')).map((f) => `tests/shell/lib/${f}`),
    ]
    expect(files.length).toBeGreaterThan(10)
    // Python's own parser finds them, so a word "assert" in a text or a comment does not count.
    const scan = `import ast, sys
for path in sys.argv[1:]:
    for node in ast.walk(ast.parse(open(path, encoding="utf-8").read(), path)):
        if isinstance(node, ast.Assert):
            print(f"{path}:{node.lineno}")`
    const r = run(ROOT, ['python3', '-c', scan, ...files])
    expect(r.status, r.out).toBe(0)
    expect(r.out.trim().split('\n').filter(Boolean), 'assert statements, which python3 -O drops; use check()').toEqual([])
  })
})

describe("the tests' type check", () => {
  it('covers every TypeScript test file Vitest runs', () => {
    const file = join(ROOT, 'tsconfig.test.json')
    const parsed = ts.parseJsonConfigFileContent(ts.readConfigFile(file, ts.sys.readFile).config, ts.sys, ROOT, undefined, file)
    const checked = new Set(parsed.fileNames.map((f) => f.slice(ROOT.length + 1)))
    const tests: string[] = []
    const walk = (dir: string) => {
      for (const e of readdirSync(join(ROOT, dir), { withFileTypes: true })) {
        const path = `${dir}/${e.name}`
        if (e.isDirectory() && e.name !== 'node_modules') walk(path)
        else if (e.name.endsWith('.test.ts')) tests.push(path)
      }
    }
    for (const dir of ['src', 'tests/unit', 'tests/fixture-server', 'build-tools']) walk(dir)
    expect(tests).toContain('src/service/service.test.ts')
    expect(tests.filter((t) => !checked.has(t))).toEqual([])
  })
})
