// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { splitIcons } from './split-icons'

// Two icons as the package bundles them.
const SET = `/*! icons */

// unplugin-vue:/x/src/components/add-location.vue?vue&type=script&setup=true&lang.ts
import { defineComponent as _defineComponent } from "vue";
var add_location_vue_vue_type_script_setup_true_lang_default = /* @__PURE__ */ _defineComponent({ name: "AddLocation" });

// src/components/add-location.vue
var add_location_default = add_location_vue_vue_type_script_setup_true_lang_default;

// unplugin-vue:/x/src/components/aim.vue?vue&type=script&setup=true&lang.ts
import { defineComponent as _defineComponent2 } from "vue";
var aim_vue_vue_type_script_setup_true_lang_default = /* @__PURE__ */ _defineComponent2({ name: "Aim" });

// src/components/aim.vue
var aim_default = aim_vue_vue_type_script_setup_true_lang_default;
export {
  add_location_default as AddLocation,
  aim_default as Aim
};
`

describe('the icon set split into one module per icon', () => {
  it('re-exports every icon under its name from a module that holds that icon alone', () => {
    const split = splitIcons(SET)
    expect(split.barrel('icon:')).toBe(
      'export { default as AddLocation } from "icon:add_location";\nexport { default as Aim } from "icon:aim";',
    )
    const aim = split.icon('aim')!
    expect(aim).toContain('name: "Aim"')
    expect(aim).not.toContain('AddLocation')
    expect(aim.trimEnd().endsWith('export default aim_default;')).toBe(true)
    expect(split.icon('nope')).toBeUndefined()
  })

  it('stops on a module of another shape rather than drop icons', () => {
    expect(() => splitIcons('export const A = 1')).toThrow(/unexpected module shape/)
    expect(() => splitIcons(SET.replace('  aim_default as Aim\n', ''))).toThrow(/differ/)
  })

  it('splits the installed package completely', () => {
    const require = createRequire(import.meta.url)
    const path = require.resolve('@element-plus/icons-vue').replace(/index\.cjs$/, 'index.js')
    const split = splitIcons(readFileSync(path, 'utf8'))
    const names = [...split.barrel('i:').matchAll(/from "i:(\w+)"/g)].map((m) => m[1])
    expect(names.length).toBeGreaterThan(250)
    for (const n of names) expect(split.icon(n)).toMatch(/export default \w+_default;/)
  })
})
