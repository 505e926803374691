// @vitest-environment node
// `make build` and `make run` rebuild the console only when something it is built from changed.
// Asked of make itself (`make -q`: is the console up to date? `-W file`: as if that file had just
// changed), after a build has made the console once.
import { spawnSync } from 'node:child_process'
import { existsSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { describe, expect, it } from 'vitest'

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const STAMP = 'build/.console-stamp'

/** 0 when make finds the console up to date, 1 when it would build it, as if `changed` were new. */
function upToDate(changed?: string): number | null {
  const args = ['-q', ...(changed ? ['-W', changed] : []), STAMP]
  return spawnSync('make', args, { cwd: ROOT, encoding: 'utf8' }).status
}

describe('the console build', () => {
  it('is up to date after a build when nothing changed', () => {
    expect(existsSync(join(ROOT, STAMP)), `${STAMP} is missing: run make build first`).toBe(true)
    expect(upToDate()).toBe(0)
  })

  it.each([
    ['src/main.ts', 1],
    ['src/modules/base/router/views.ts', 1],
    ['index.html', 1],
    ['vite.config.ts', 1],
    ['tsconfig.app.json', 1],
    ['package-lock.json', 1],
    ['src/modules/base/router/view-files.test.ts', 0],
    ['README.md', 0],
    ['shell/src/main.cpp', 0],
    ['tests/fixture-server/server.mjs', 0],
  ])('after a change of %s, make -q answers %s (1: build again)', (file, status) => {
    expect(upToDate(file)).toBe(status)
  })
})
