import { beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { useAppStore } from '/@/utils/app-store'
import { useThemeStore } from './store'
import { useThemeTool } from './tool'
import { themes } from './themes'

const root = document.documentElement
const primary = () => root.style.getPropertyValue('--el-color-primary')
const shade = (kind: 'light' | 'dark', n: number) => root.style.getPropertyValue(`--el-color-primary-${kind}-${n}`)
const stored = () => JSON.parse(localStorage.getItem('theme') ?? 'null')

/** A fresh page: new stores over the same local storage. */
function start() {
  root.removeAttribute('style')
  setActivePinia(createPinia())
  return useThemeStore()
}

beforeEach(() => {
  localStorage.clear()
  root.removeAttribute('style')
})

describe('theme store at start', () => {
  it('with nothing stored uses the default theme and stores it', () => {
    const store = start()
    expect(store.theme).toMatchObject({ name: 'default', isGroup: false, transition: 'slide' })
    expect(stored()).toEqual({ name: 'default', color: '#4165d7', isGroup: false, transition: 'slide' })
    expect(primary()).toBe('#4165d7')
    expect(shade('light', 9)).toBe('#ecf0fb')
    expect(store.themes.map((e) => e.name)).toEqual(themes.map((e) => e.name))
  })

  it('keeps a stored custom colour even when the name names another theme', () => {
    localStorage.setItem('theme', JSON.stringify({ name: 'cuilv', color: '#123456', isGroup: true, transition: 'none' }))
    start()
    expect(primary()).toBe('#123456')
    const app = useAppStore()
    expect(app.info.menu.isGroup).toBe(true)
    expect(app.info.router.transition).toBe('none')
    expect(stored()).toEqual({ name: 'cuilv', color: '#123456', isGroup: true, transition: 'none' })
  })

  it.each([
    ['not JSON', 'blue{'],
    ['a text', '"#ff0000"'],
    ['a list', '[1,2,3]'],
    ['null', 'null'],
    ['a record of wrong fields', '{"name":"nope","color":"red","isGroup":"yes","transition":5}'],
    ['a colour without "#"', '{"color":"4165d7"}'],
  ])('recovers from a stored value that is %s', (_, text) => {
    localStorage.setItem('theme', text)
    start()
    expect(primary()).toBe('#4165d7')
    expect(shade('dark', 1)).toBe('#3c5dc3')
    expect(stored()).toEqual({ name: 'default', color: '#4165d7', isGroup: false, transition: 'slide' })
  })

  it('takes a known name without a usable colour from the theme list', () => {
    localStorage.setItem('theme', '{"name":"zitan","color":"#12"}')
    start()
    expect(primary()).toBe('#d0378d')
    expect(stored().name).toBe('zitan')
  })
})

describe('setTheme', () => {
  it('looks a name up, keeps an unknown name, and leaves the colour alone without one', () => {
    const store = start()
    store.setTheme({ name: 'bohe' })
    expect(stored()).toMatchObject({ name: 'bohe', color: '#3EB489' })
    expect(primary()).toBe('#3EB489')
    store.setTheme({ name: 'missing' })
    expect(stored()).toMatchObject({ name: 'missing', color: '#3EB489' })
    store.setTheme({ name: 'bohe', color: '#000000' })
    expect(stored().color).toBe('#000000')
  })

  it('sets dark mode before the shades, so they are the dark ones', async () => {
    const store = start()
    store.setTheme({ color: '#4165d7', dark: true })
    await nextTick()
    expect(root.classList.contains('dark')).toBe(true)
    expect(localStorage.getItem('vueuse-color-scheme')).toBe('dark')
    expect(shade('light', 9)).toBe('#181b27')
    expect(shade('dark', 9)).toBe('#ecf0fb')
    store.setTheme({ color: '#4165d7', dark: false })
    await nextTick()
    expect(root.classList.contains('dark')).toBe(false)
    expect(shade('light', 9)).toBe('#ecf0fb')
  })

  it('ignores a colour that is not #rrggbb', () => {
    const store = start()
    store.setTheme({ color: 'rgb(0,0,0)' })
    store.setTheme({ color: null })
    expect(primary()).toBe('#4165d7')
    expect(stored().color).toBe('#4165d7')
  })

  it('grouping and transition reach the app settings and survive a restart', () => {
    const store = start()
    store.setTheme({ isGroup: true, transition: 'none' })
    expect(useAppStore().info.menu.isGroup).toBe(true)
    expect(useAppStore().info.router.transition).toBe('none')
    start()
    expect(useAppStore().info.menu.isGroup).toBe(true)
    expect(useAppStore().info.router.transition).toBe('none')
  })
})

describe('theme tool', () => {
  it('choosing a theme copies it into the store, applies it and says so', () => {
    const notify = vi.fn()
    const tool = useThemeTool({ notify })
    const cherry = tool.store.themes.find((e) => e.name === 'yingtao')!
    tool.chooseTheme(cherry)
    expect(tool.store.theme).toMatchObject({ name: 'yingtao', color: '#FF69B4', label: '樱桃' })
    expect(tool.color.value).toBe('#FF69B4')
    expect(primary()).toBe('#FF69B4')
    expect(notify).toHaveBeenCalledWith('切换主题: 樱桃')
  })

  it('a custom colour chosen in dark mode ends in light mode and survives a restart', async () => {
    start()
    const tool = useThemeTool({ notify: () => {} })
    tool.store.setTheme({ dark: true, name: 'zitan' })
    await nextTick()
    tool.chooseColor('#00aa55')
    await nextTick()
    expect(root.classList.contains('dark')).toBe(false)
    expect(shade('light', 9)).toBe('#e6f7ee')
    expect(stored()).toMatchObject({ name: 'zitan', color: '#00aa55' })
    start()
    expect(primary()).toBe('#00aa55')
  })

  it('grouping reaches the app settings; the dark switch flips the mode with the picker colour', async () => {
    start()
    const tool = useThemeTool({ notify: () => {} })
    tool.setGroup(true)
    expect(useAppStore().info.menu.isGroup).toBe(true)
    expect(stored().isGroup).toBe(true)
    tool.setTransition('none')
    expect(stored().transition).toBe('none')

    // jsdom has no view transitions: the change is applied directly.
    await tool.toggleDark(document.body)
    await nextTick()
    expect(root.classList.contains('dark')).toBe(true)
    expect(shade('light', 1)).toBe('#3c5dc3')
    await tool.toggleDark(document.body)
    await nextTick()
    expect(root.classList.contains('dark')).toBe(false)
    expect(shade('light', 1)).toBe('#5474db')
  })
})
