// @vitest-environment node
// The set-up's Node.js step on machines without a usable Node.js: none at all, or Debian 12's 18.
// It ends with a Node.js the console's build can use (installed from the npm registry by the npm
// at hand, here a stand-in that lays out what the registry's packages hold) or with a message that
// says what to do, never with the build tools' own failure later.
import { spawnSync } from 'node:child_process'
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { afterEach, describe, expect, it } from 'vitest'

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const made: string[] = []
afterEach(() => {
  for (const dir of made.splice(0)) rmSync(dir, { recursive: true, force: true })
})

const script = (path: string, text: string) => {
  writeFileSync(path, text)
  chmodSync(path, 0o755)
}

/** A repository with only the script, and a PATH of the few tools it runs plus the given stand-ins. */
function machine({ node, npm }: { node?: string; npm?: 'installs' | 'fails' | 'installs an old one' }) {
  const dir = mkdtempSync(join(tmpdir(), 'zorvik-node.'))
  made.push(dir)
  mkdirSync(join(dir, 'scripts'))
  copyFileSync(join(ROOT, 'scripts/setup-node.sh'), join(dir, 'scripts/setup-node.sh'))
  const bin = join(dir, 'path')
  mkdirSync(bin)
  for (const tool of ['dirname', 'rm', 'mkdir', 'ln']) {
    const which = spawnSync('bash', ['-c', `command -v ${tool}`], { encoding: 'utf8' }).stdout.trim()
    symlinkSync(which, join(bin, tool))
  }
  if (node) script(join(bin, 'node'), `#!/bin/bash\necho ${node}\n`)
  if (npm) {
    const installed = npm === 'installs an old one' ? 'v21.7.3' : 'v22.12.0'
    script(
      join(bin, 'npm'),
      `#!/bin/bash
echo "$@" > "${dir}/npm-args"
${npm === 'fails' ? 'echo "npm error network" >&2; exit 1' : ''}
while [ "$1" != --prefix ]; do shift; done
b="$2/node_modules/.bin"
/usr/bin/mkdir -p "$b"
printf '#!/bin/bash\\necho ${installed}\\n' > "$b/node"
printf '#!/bin/bash\\necho 10.9.2\\n' > "$b/npm"
printf '#!/bin/bash\\necho 10.9.2\\n' > "$b/npx"
/usr/bin/chmod +x "$b/node" "$b/npm" "$b/npx"
`,
    )
  }
  const run = () => {
    const r = spawnSync('/bin/bash', ['scripts/setup-node.sh'], { cwd: dir, encoding: 'utf8', env: { PATH: bin, HOME: dir } })
    return { status: r.status, out: `${r.stdout}${r.stderr}` }
  }
  const local = (tool: string) => {
    const path = join(dir, 'build/node/bin', tool)
    return existsSync(path) ? spawnSync(path, ['--version'], { encoding: 'utf8' }).stdout.trim() : undefined
  }
  const npmArgs = () => (existsSync(join(dir, 'npm-args')) ? readFileSync(join(dir, 'npm-args'), 'utf8') : '')
  return { run, local, npmArgs }
}

describe('setup-node.sh', () => {
  it.each([
    ['v18.20.4', false],
    ['v20.18.3', false],
    ['v20.19.0', true],
    ['v20.20.2', true],
    ['v21.7.3', false],
    ['v22.11.0', false],
    ['v22.12.0', true],
    ['v24.1.0', true],
    ['not a version', false],
    ['', false],
  ])('takes %s as suitable: %s', (version, ok) => {
    expect(spawnSync('bash', [join(ROOT, 'scripts/setup-node.sh'), '--suitable', version]).status).toBe(ok ? 0 : 1)
  })

  it.each([
    ["Debian 12's Node.js 18", 'v18.20.4'],
    ['no Node.js at all', undefined],
  ])('with %s, installs a Node.js release from the npm registry under build/node', (_what, node) => {
    const m = machine({ node, npm: 'installs' })
    const r = m.run()
    expect(r.status, r.out).toBe(0)
    expect(r.out).toContain(`${node ? `Node.js ${node}` : 'No Node.js'} on this machine`)
    expect(m.npmArgs()).toMatch(/install --prefix build\/node .*node@22 npm@10/)
    expect([m.local('node'), m.local('npm'), m.local('npx')]).toEqual(['v22.12.0', '10.9.2', '10.9.2'])
    // A second run finds it in place and leaves it.
    const again = m.run()
    expect(again.status, again.out).toBe(0)
    expect(again.out).toContain('Node.js v22.12.0 in build/node')
  })

  it('leaves a suitable Node.js alone', () => {
    const m = machine({ node: 'v20.19.1', npm: 'installs' })
    const r = m.run()
    expect(r.status, r.out).toBe(0)
    expect(m.npmArgs()).toBe('')
    expect(m.local('node')).toBeUndefined()
  })

  it.each([
    ['no npm', { node: 'v18.20.4' }, /no npm to install Node\.js with: install Debian's npm/],
    ['npm failing', { node: 'v18.20.4', npm: 'fails' as const }, /npm could not install Node\.js 22 from the npm registry/],
    ['npm bringing an unsuitable one', { npm: 'installs an old one' as const }, /answers "v21\.7\.3", not a version of \^20\.19 \|\| >=22\.12/],
  ])('with %s, fails with a message that says what to do', (_what, setup, message) => {
    const r = machine(setup).run()
    expect(r.status).toBe(1)
    expect(r.out).toMatch(message)
  })
})
