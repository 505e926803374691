import { beforeEach, describe, expect, it } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { useAppStore } from './app-store'
import { screenOf } from './browser'
import { global } from './global'

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})

describe('app store', () => {
  it('fold toggles or sets; addEvent ignores a missing callback; set merges and writes "__app__"', () => {
    const app = useAppStore()
    const start = app.isFold
    app.fold()
    expect(app.isFold).toBe(!start)
    app.fold(false)
    expect(app.isFold).toBe(false)
    app.addEvent('hasToken')
    app.addEvent('hasToken', () => 1)
    expect(app.events.hasToken).toHaveLength(1)
    app.set({ menu: { isGroup: true } })
    expect(app.info.menu).toEqual({ isGroup: true, list: [] })
    expect(JSON.parse(localStorage.getItem('__app__')!).menu.isGroup).toBe(true)
  })
})

describe('browser', () => {
  it.each([
    [320, 'xs'], [767, 'xs'], [768, 'sm'], [991, 'sm'], [992, 'md'], [1199, 'md'], [1200, 'xl'], [1919, 'xl'], [1920, 'full'],
  ])('%i px wide is %s', (w, s) => expect(screenOf(w)).toBe(s))
})

describe('global data', () => {
  it('getData stores a default only when the key holds nothing', () => {
    expect(global.getData('k1', 1)).toBe(1)
    expect(global.getData('k1', 2)).toBe(1)
    expect(global.getData('k2')).toBeUndefined()
  })
})
