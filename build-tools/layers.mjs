// Checks that the console's imports point down its layers:
//   0 config, utils, registry, styles   1 service, composables   2 plugins   3 modules   4 the app's start
// A file may import from its own layer and the layers below, never from above. Static imports,
// re-exports, dynamic imports and import.meta.glob patterns all count. Tests (*.test.ts) assemble
// what they check and are not held to it; a folder of src/ that is in no layer is an error too,
// so that a new folder gets its place on purpose.
//
//   node build-tools/layers.mjs [src dir]     prints each wrong arrow; exits 1 when there is one
import { readdirSync, readFileSync, statSync } from 'node:fs'
import { dirname, join, posix, relative, resolve, sep } from 'node:path'
import { fileURLToPath } from 'node:url'

export const LAYERS = [
  ['config', 'utils', 'registry', 'styles'],
  ['service', 'composables'],
  ['plugins'],
  ['modules'],
  ['bootstrap', 'types', 'main.ts', 'App.vue', 'env.d.ts'],
]

const ALIASES = [
  ['/@/', ''],
  ['/$/', 'modules/'],
  ['/#/', 'plugins/'],
]

const SOURCE = /\.(ts|vue|mts|js|mjs)$/

/** The layer number of a path inside src ("plugins/theme/store.ts"), or undefined. */
export function layerOf(srcPath) {
  const top = srcPath.split('/')[0]
  const i = LAYERS.findIndex((names) => names.includes(top))
  return i < 0 ? undefined : i
}

/** The path inside src that a specifier names, or undefined for a package. */
export function resolveSpecifier(spec, fromSrcPath) {
  for (const [alias, target] of ALIASES) if (spec.startsWith(alias)) return posix.normalize(target + spec.slice(alias.length))
  if (spec.startsWith('/src/')) return posix.normalize(spec.slice('/src/'.length))
  if (spec.startsWith('!')) return resolveSpecifier(spec.slice(1), fromSrcPath)
  if (spec.startsWith('./') || spec.startsWith('../')) return posix.normalize(posix.join(posix.dirname(fromSrcPath), spec))
  return undefined
}

/** The text without its comments; strings are kept (a glob such as "/src/x/*.ts" holds "/*"). */
export function stripComments(text) {
  let out = ''
  let quote = null
  for (let i = 0; i < text.length; i++) {
    const c = text[i]
    if (c === '\\') {
      // An escaped character (in a string or a regular expression) never opens or closes anything.
      out += c + (text[i + 1] ?? '')
      i++
    } else if (quote) {
      out += c
      if (c === quote) quote = null
    } else if (c === '"' || c === "'" || c === '`') {
      quote = c
      out += c
    } else if (c === '/' && text[i + 1] === '/') {
      while (i < text.length && text[i] !== '\n') i++
      out += '\n'
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2)
      i = end < 0 ? text.length : end + 1
      out += ' '
    } else out += c
  }
  return out
}

/** Every module specifier and glob pattern of a source text. */
export function specifiersOf(text) {
  const code = stripComments(text)
  const out = []
  const patterns = [
    /\bimport\s+(?:type\s+)?[^'"`;]*?\bfrom\s*['"]([^'"]+)['"]/g,
    /\bexport\s+(?:type\s+)?[^'"`;]*?\bfrom\s*['"]([^'"]+)['"]/g,
    /\bimport\s*['"]([^'"]+)['"]/g,
    /\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)/g,
  ]
  for (const re of patterns) for (const m of code.matchAll(re)) out.push(m[1])
  for (const m of code.matchAll(/import\.meta\.glob\s*(?:<[^>]*>)?\s*\(\s*(\[[^\]]*\]|['"][^'"]+['"])/g)) {
    for (const p of m[1].matchAll(/['"]([^'"]+)['"]/g)) out.push(p[1])
  }
  return out
}

function walk(dir, out = []) {
  for (const name of readdirSync(dir)) {
    const p = join(dir, name)
    if (statSync(p).isDirectory()) walk(p, out)
    else if (SOURCE.test(name)) out.push(p)
  }
  return out
}

const isTest = (p) => /\.test\.(ts|mts|mjs|js)$/.test(p)

/** The wrong arrows below `srcDir`: {file, spec, message}. */
export function checkLayers(srcDir) {
  const problems = []
  for (const file of walk(srcDir)) {
    const from = relative(srcDir, file).split(sep).join('/')
    if (isTest(from)) continue
    const own = layerOf(from)
    if (own === undefined) {
      problems.push({ file: from, spec: '', message: `${from} is in no layer: add its folder to LAYERS in build-tools/layers.mjs` })
      continue
    }
    for (const spec of specifiersOf(readFileSync(file, 'utf8'))) {
      const target = resolveSpecifier(spec, from)
      // Packages, and files beside src (the package manifest), are no layer of the console.
      if (target === undefined || target.startsWith('../')) continue
      const layer = layerOf(target)
      if (layer === undefined || layer > own) {
        const allowed = LAYERS.slice(0, own + 1).flat().join(', ')
        problems.push({ file: from, spec, message: `${from} imports ${spec}: ${LAYERS[own][0]} may use only ${allowed}` })
      }
    }
  }
  return problems
}

const isMain = process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)
if (isMain) {
  const srcDir = resolve(process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '..', 'src'))
  const problems = checkLayers(srcDir)
  for (const p of problems) console.error(p.message)
  console.log(problems.length ? `layers: ${problems.length} wrong arrow(s)` : 'layers: every import points down')
  process.exit(problems.length ? 1 : 0)
}
