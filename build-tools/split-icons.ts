// The widget library's icon set ships as one module of ~290 icons. A module cannot be split
// between chunks, so every icon any page uses would land in the first script beside the few the
// sign-in form draws. Here the set becomes one small module per icon behind a barrel of
// re-exports: each icon then goes to the chunk of the pages that draw it.
import { readFileSync } from 'node:fs'
import type { Plugin } from 'vite'

export const ICON_PACKAGE = '@element-plus/icons-vue'
const BARREL = '\0icons-barrel'
const ONE = '\0icon:'

export interface SplitIcons {
  /** Barrel source: `export { default as Name } from "<prefix><file>"` per icon. */
  barrel(prefix: string): string
  /** Source of one icon module by its file name ("add-location"), or undefined. */
  icon(file: string): string | undefined
}

/**
 * Splits the bundled set. Every icon there is a block that starts with a "// unplugin-vue:" line
 * and holds its own imports and `var <file>_default = ...`; the module ends in one export list
 * `<file>_default as <Name>`. Throws when the text does not have that shape (a new version of the
 * package), so the build stops rather than ship a set with icons missing.
 */
export function splitIcons(text: string): SplitIcons {
  const exportAt = text.lastIndexOf('\nexport {')
  const starts = [...text.matchAll(/^\/\/ unplugin-vue:.*$/gm)].map((m) => m.index!)
  if (exportAt < 0 || starts.length === 0) throw new Error(`${ICON_PACKAGE}: unexpected module shape`)
  const blocks = new Map<string, string>()
  starts.forEach((start, i) => {
    const block = text.slice(start, starts[i + 1] ?? exportAt)
    const local = /^var (\w+_default) = \w+;$/m.exec(block)?.[1]
    const file = /^\/\/ src\/components\/([\w-]+)\.vue$/m.exec(block)?.[1]
    if (!local || !file) throw new Error(`${ICON_PACKAGE}: an icon block without its name`)
    blocks.set(local, `${block}\nexport default ${local};\n`)
  })
  const names = [...text.slice(exportAt).matchAll(/(\w+_default) as (\w+)/g)].map((m) => ({ local: m[1], name: m[2] }))
  if (names.length !== blocks.size || names.some((n) => !blocks.has(n.local)))
    throw new Error(`${ICON_PACKAGE}: export list and icon blocks differ`)
  const fileOf = (local: string) => local.replace(/_default$/, '')
  const byFile = new Map([...blocks].map(([local, code]) => [fileOf(local), code]))
  return {
    barrel: (prefix) => names.map((n) => `export { default as ${n.name} } from ${JSON.stringify(prefix + fileOf(n.local))};`).join('\n'),
    icon: (file) => byFile.get(file),
  }
}

export function splitIconSet(): Plugin {
  let split: SplitIcons | undefined
  let path: string | undefined
  return {
    name: 'split-icon-set',
    apply: 'build',
    enforce: 'pre',
    async resolveId(source, importer) {
      if (source.startsWith(ONE)) return source
      if (source !== ICON_PACKAGE) return undefined
      // The package's own module (its "import" build) is read once and split.
      path ??= (await this.resolve(source, importer, { skipSelf: true }))?.id
      return BARREL
    },
    load(id) {
      if (!id.startsWith(BARREL) && !id.startsWith(ONE)) return undefined
      if (!path) throw new Error(`${ICON_PACKAGE} was not found`)
      split ??= splitIcons(readFileSync(path, 'utf8'))
      return id === BARREL ? split.barrel(ONE) : split.icon(id.slice(ONE.length))
    },
  }
}
