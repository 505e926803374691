// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { OutputBundle, PluginContext } from 'rollup'
import { signInBudget, signInLoad, type ChunkFacts } from './sign-in-load'

const PAGE = '/repo/src/modules/base/pages/login/index.vue'

function chunk(fileName: string, bytes: number, more: Partial<ChunkFacts> = {}): ChunkFacts {
  return { fileName, isEntry: false, facadeModuleId: null, imports: [], code: 'x'.repeat(bytes), css: [], ...more }
}

// The entry imports the framework and a shared piece; the page imports the shared piece and a
// widget; a chart chunk is only ever imported dynamically.
const BUILD = [
  chunk('index.js', 300, { isEntry: true, facadeModuleId: '/repo/index.html', imports: ['vue.js', 'shared.js'], css: ['index.css'] }),
  chunk('vue.js', 200),
  chunk('shared.js', 50, { imports: ['vue.js'] }),
  chunk('login.js', 40, { facadeModuleId: PAGE, imports: ['shared.js', 'select.js'], css: ['login.css'] }),
  chunk('select.js', 60, { css: ['select.css', 'index.css'] }),
  chunk('chart.js', 5000, { facadeModuleId: '/repo/src/plugins/echarts/chart.ts', imports: ['vue.js'], css: ['chart.css'] }),
]

describe('what the sign-in window loads before its form', () => {
  it('counts the entry and the page with their static imports once each, and nothing loaded later', () => {
    const load = signInLoad(BUILD)
    expect(load.scripts.sort()).toEqual(['index.js', 'login.js', 'select.js', 'shared.js', 'vue.js'])
    expect(load.scriptBytes).toBe(300 + 200 + 50 + 40 + 60)
    expect(load.styles.sort()).toEqual(['index.css', 'login.css', 'select.css'])
  })

  it('refuses a build it cannot read instead of counting too little', () => {
    expect(() => signInLoad(BUILD.filter((c) => c.fileName !== 'login.js'))).toThrow(/no chunk for/)
    expect(() => signInLoad(BUILD.filter((c) => c.fileName !== 'select.js'))).toThrow(/select.js is imported but not built/)
    expect(() => signInLoad(BUILD.filter((c) => !c.isEntry))).toThrow(/no entry chunk/)
  })
})

describe('the build budget', () => {
  function bundle(chunks: ChunkFacts[]): OutputBundle {
    const out: Record<string, unknown> = {}
    for (const c of chunks) {
      out[c.fileName] = { type: 'chunk', ...c, viteMetadata: { importedCss: new Set(c.css), importedAssets: new Set() } }
      for (const s of c.css) out[s] = { type: 'asset', fileName: s, source: 'a{}' }
    }
    return out as unknown as OutputBundle
  }
  function run(budget: number, chunks = BUILD) {
    const plugin = signInBudget(budget)
    const context = { error: (m: string) => { throw new Error(m) } } as unknown as PluginContext
    const hook = plugin.generateBundle as (this: PluginContext, o: unknown, b: OutputBundle) => void
    hook.call(context, {}, bundle(chunks))
  }

  it('stops the build when the script before the form grows past the budget', () => {
    expect(() => run(650)).not.toThrow()
    expect(() => run(649)).toThrow(/over its budget/)
  })

  it('counts a widget the page starts importing', () => {
    const heavier = BUILD.map((c) => (c.fileName === 'login.js' ? { ...c, imports: [...c.imports, 'chart.js'] } : c))
    expect(() => run(650, heavier)).toThrow(/over its budget/)
  })
})
