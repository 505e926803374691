// @vitest-environment node
import { afterEach, describe, expect, it } from 'vitest'
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { checkLayers, specifiersOf } from './layers.mjs'

let root
function tree(files) {
  root = mkdtempSync(join(tmpdir(), 'layers-'))
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true })
    writeFileSync(join(root, path), text)
  }
  return checkLayers(root).map((p) => `${p.file} ${p.spec}`.trim())
}
afterEach(() => root && rmSync(root, { recursive: true, force: true }))

describe('layer check', () => {
  it('lets imports point down or sideways within a layer', () => {
    expect(
      tree({
        'utils/a.ts': "import { x } from '/@/config'\nimport '/@/styles/index.css'",
        'service/b.ts': "import { a } from '/@/utils/a'\nimport { c } from '../composables'",
        'plugins/theme/c.ts': "import { t } from '/#/i18n'\nimport pkg from '../../../package.json'\nimport { ref } from 'vue'",
        'modules/base/d.vue': "<script setup lang=\"ts\">\nimport { c } from '/#/theme/c'\nimport { u } from '../user/store'\n</script>",
        'bootstrap/e.ts': "const all = import.meta.glob(['/src/modules/*/config.ts', '/src/plugins/*/config.ts'])",
      }),
    ).toEqual([])
  })

  it.each([
    ['a plugin reaching into a module store', 'plugins/theme/store.ts', "import { useMenuStore } from '/$/base/store/menu'", '/$/base/store/menu'],
    ['a module config importing the start-up', 'modules/demo/config.ts', "import { view } from '/@/bootstrap/views'", '/@/bootstrap/views'],
    ['the configuration importing a plugin', 'config/index.ts', "export { storedLocale } from '/#/i18n/locale'", '/#/i18n/locale'],
    ['a service importing a module by a relative path', 'service/x.ts', "import type { U } from '../modules/base/store/user'", '../modules/base/store/user'],
    ['a dynamic import upward', 'utils/x.ts', "const m = () => import('/$/base/views/info.vue')", '/$/base/views/info.vue'],
    ['a glob upward', 'plugins/i18n/x.ts', "const t = import.meta.glob('/src/modules/*/texts.ts', { eager: true })", '/src/modules/*/texts.ts'],
  ])('refuses %s', (_, file, text, spec) => {
    expect(tree({ [file]: text })).toEqual([`${file} ${spec}`])
  })

  it('a folder in no layer is refused; tests are not held to the layers', () => {
    expect(
      tree({
        'router/index.ts': 'export const r = 1',
        'plugins/theme/store.test.ts': "import { useMenuStore } from '/$/base/store/menu'",
      }),
    ).toEqual(['router/index.ts'])
  })

  it('reads specifiers past comments, and not inside them', () => {
    const text = [
      '// import { a } from "/$/commented"',
      '/* import { b } from "/$/block" */',
      "const glob = import.meta.glob('/src/plugins/*/components/**/*.vue') // a /* in a string",
      "const re = /^https?:\\/\\//i; import { c } from '/@/utils/c'",
      "import type { D } from '/@/config'",
    ].join('\n')
    expect(specifiersOf(text)).toEqual(['/@/utils/c', '/@/config', '/src/plugins/*/components/**/*.vue'])
  })
})

describe('the console', () => {
  it('points every import down', () => {
    const problems = checkLayers(join(import.meta.dirname, '..', 'src'))
    expect(problems.map((p) => p.message)).toEqual([])
  })
})
