// What the sign-in window loads before its form shows: the first script with everything it imports,
// and the sign-in page's own chunk with everything that imports. The build stops when the script
// grows past its budget, so that an import that drags a library into the sign-in window fails the
// build instead of slowing every start.
import type { Plugin } from 'vite'

/** Script bytes the sign-in window may load before its form shows: about what it loads now
 * (603 KiB) with room for small changes. The aim is 400 KiB, which takes the form's widgets
 * drawn without the widget library's select and form and the messages compiled ahead. */
export const SIGN_IN_SCRIPT_BUDGET = 640 * 1024

/** The sign-in page's source, whose chunk loads with the first route. */
export const SIGN_IN_PAGE = '/src/modules/base/pages/login/index.vue'

export interface ChunkFacts {
  fileName: string
  isEntry: boolean
  facadeModuleId: string | null
  imports: string[]
  code: string
  css: string[]
}

export interface Load {
  scripts: string[]
  styles: string[]
  scriptBytes: number
}

/** The chunks (and their style sheets) that load before the page's form: the entry's and the
 * page's static imports, transitively. Dynamic imports load later and do not count. */
export function signInLoad(chunks: ChunkFacts[], page = SIGN_IN_PAGE): Load {
  const byName = new Map(chunks.map((c) => [c.fileName, c]))
  const roots = chunks.filter((c) => c.isEntry || (c.facadeModuleId ?? '').endsWith(page))
  if (!roots.some((c) => c.isEntry)) throw new Error('sign-in load: the build has no entry chunk')
  if (!roots.some((c) => !c.isEntry)) throw new Error(`sign-in load: no chunk for ${page}`)
  const seen = new Set<string>()
  const visit = (name: string) => {
    if (seen.has(name)) return
    const chunk = byName.get(name)
    if (!chunk) throw new Error(`sign-in load: ${name} is imported but not built`)
    seen.add(name)
    chunk.imports.forEach(visit)
  }
  roots.forEach((c) => visit(c.fileName))
  const scripts = [...seen]
  const styles = [...new Set(scripts.flatMap((n) => byName.get(n)!.css))]
  const scriptBytes = scripts.reduce((n, s) => n + Buffer.byteLength(byName.get(s)!.code), 0)
  return { scripts, styles, scriptBytes }
}

export function signInBudget(budget = SIGN_IN_SCRIPT_BUDGET): Plugin {
  return {
    name: 'sign-in-budget',
    apply: 'build',
    // After minification: the bytes that are shipped.
    generateBundle(_options, bundle) {
      const chunks: ChunkFacts[] = []
      const sizes = new Map<string, number>()
      for (const item of Object.values(bundle)) {
        if (item.type === 'chunk') {
          chunks.push({
            fileName: item.fileName,
            isEntry: item.isEntry,
            facadeModuleId: item.facadeModuleId,
            imports: item.imports,
            code: item.code,
            css: [...(item.viteMetadata?.importedCss ?? [])],
          })
        } else {
          sizes.set(item.fileName, typeof item.source === 'string' ? Buffer.byteLength(item.source) : item.source.length)
        }
      }
      const load = signInLoad(chunks)
      const styleBytes = load.styles.reduce((n, s) => n + (sizes.get(s) ?? 0), 0)
      const kib = (n: number) => `${(n / 1024).toFixed(0)} KiB`
      console.log(`\nsign-in window before its form: script ${kib(load.scriptBytes)} in ${load.scripts.length} files (budget ${kib(budget)}), style ${kib(styleBytes)}`)
      if (load.scriptBytes > budget)
        this.error(
          `the sign-in window loads ${kib(load.scriptBytes)} of script before its form, over its budget of ${kib(budget)}: ` +
            `an import of the sign-in page or of the start-up brings in more than the page draws`,
        )
    },
  }
}
