import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import MenuIcon from './menu-icon.vue'

describe('a side-menu entry icon', () => {
  // Right after a sign-in the module's components may not be registered yet when the menu is
  // first drawn: the icon must not depend on that registration.
  it('draws the icon without the icon component being registered', () => {
    const w = mount(MenuIcon, { props: { name: 'icon-user' } })
    expect(w.find('.cl-svg.cl-svg__icon-user svg').exists()).toBe(true)
    expect(w.find('.cl-svg').attributes('style')).toContain('font-size: 16px')
  })

  it('keeps the place of a missing icon, so labels stay aligned', () => {
    const w = mount(MenuIcon, { props: { name: null, size: 18 } })
    expect(w.find('svg').exists()).toBe(false)
    expect(w.find('.menu-icon--blank').attributes('style')).toContain('width: 18px')
  })
})
