// Writes a gzip copy beside every script, style sheet and page of the build that is large enough
// for compression to pay (1,025 bytes or more), then prints the bundle sizes by kind.
import { gzipSync } from 'node:zlib'
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs'
import { join, relative } from 'node:path'
import type { Plugin } from 'vite'

export const GZIP_MIN_BYTES = 1025
const COMPRESSIBLE = /\.(js|css|html)$/

function* walk(dir: string): Generator<string> {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name)
    if (statSync(path).isDirectory()) yield* walk(path)
    else yield path
  }
}

const kb = (n: number) => (n / 1024).toFixed(1).padStart(9) + ' KiB'

/** Totals of the built files by kind ("js", "css", "woff2", "png", "html", ...), plain and gzip. */
export function bundleSizes(outDir: string): Map<string, { files: number; bytes: number; gzip: number }> {
  const kinds = new Map<string, { files: number; bytes: number; gzip: number }>()
  for (const file of walk(outDir)) {
    if (file.endsWith('.gz')) continue
    const rel = relative(outDir, file)
    const kind = rel.startsWith('static/') ? rel.split('/')[1] : rel.split('.').pop() ?? '?'
    const k = kinds.get(kind) ?? { files: 0, bytes: 0, gzip: 0 }
    const size = statSync(file).size
    k.files++
    k.bytes += size
    try {
      k.gzip += statSync(file + '.gz').size
    } catch {
      k.gzip += size
    }
    kinds.set(kind, k)
  }
  return kinds
}

export function gzipTwins(outDir = 'dist'): Plugin {
  return {
    name: 'gzip-twins',
    apply: 'build',
    closeBundle() {
      for (const file of walk(outDir)) {
        if (!COMPRESSIBLE.test(file)) continue
        const content = readFileSync(file)
        if (content.length < GZIP_MIN_BYTES) continue
        writeFileSync(`${file}.gz`, gzipSync(content, { level: 9 }))
      }
      const kinds = bundleSizes(outDir)
      let total = 0
      let totalGz = 0
      console.log('\nbundle sizes (served size counts the gzip twin where there is one):')
      for (const [kind, k] of [...kinds].sort()) {
        console.log(`  ${kind.padEnd(6)} ${String(k.files).padStart(4)} files ${kb(k.bytes)}  served ${kb(k.gzip)}`)
        total += k.bytes
        totalGz += k.gzip
      }
      console.log(`  total              ${kb(total)}  served ${kb(totalGz)}`)
    },
  }
}
