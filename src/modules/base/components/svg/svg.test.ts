import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import ClSvg from './index.vue'
import { MENU_ICONS, menuIcon } from './icons'

describe('ClSvg', () => {
  it('knows the sixty names of the menu icon set', () => {
    expect(Object.keys(MENU_ICONS)).toHaveLength(60)
  })

  it('draws a known name in its classed box and leaves an unknown one empty', () => {
    const w = mount(ClSvg, { props: { name: 'icon-user', size: 20, color: 'red', className: 'x' } })
    expect(w.classes()).toEqual(['cl-svg', 'cl-svg__icon-user', 'x'])
    expect(w.attributes('style')).toContain('font-size: 20px')
    expect(w.find('svg').exists()).toBe(true)
    expect(mount(ClSvg, { props: { name: 'icon-nope' } }).find('svg').exists()).toBe(false)
  })

  // A server's menu may name anything: names an object inherits are no icons.
  it.each(['hasOwnProperty', 'constructor', 'toString', '__proto__', 'valueOf'])('"%s" is outside the set and draws an empty box', (name) => {
    expect(menuIcon(name)).toBeUndefined()
    const w = mount(ClSvg, { props: { name } })
    expect(w.find('svg').exists()).toBe(false)
    expect(w.text()).toBe('')
  })
})
