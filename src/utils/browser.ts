// The window's size class and device kind, recomputed on every resize.
import { reactive } from 'vue'

export type Screen = 'xs' | 'sm' | 'md' | 'xl' | 'full'

export function screenOf(width: number): Screen {
  if (width < 768) return 'xs'
  if (width < 992) return 'sm'
  if (width < 1200) return 'md'
  if (width < 1920) return 'xl'
  return 'full'
}

function detect() {
  const ua = navigator.userAgent.toLowerCase()
  const width = document.documentElement.clientWidth
  const height = document.documentElement.clientHeight
  const screen = screenOf(width)
  const touch = 'ontouchstart' in window || ua.includes('touch') || ua.includes('mobile')
  const isMobile = touch && /ipad|mobile|android/.test(ua)
  const name = /edg\//.test(ua) ? 'edge' : /chrome|chromium/.test(ua) ? 'chrome' : /firefox/.test(ua) ? 'firefox' : /safari/.test(ua) ? 'safari' : 'other'
  return {
    height,
    width,
    screen,
    isMobile,
    isPC: !isMobile,
    isMini: screen === 'xs' || isMobile,
    name,
    platform: navigator.platform,
    tag: isMobile ? 'mobile' : 'pc',
    prefix: name === 'firefox' ? '-moz-' : '-webkit-',
    isIOS: /iphone|ipad|ipod/.test(ua),
  }
}

export const browser = reactive(detect())

const screenCallbacks: ((b: typeof browser) => void)[] = []

export function onScreenChange(fn: (b: typeof browser) => void, immediate = true): void {
  screenCallbacks.push(fn)
  if (immediate) fn(browser)
}

export function updateBrowser(): void {
  const before = browser.screen
  Object.assign(browser, detect())
  if (browser.screen !== before) screenCallbacks.forEach((fn) => fn(browser))
}

let watching = false
export function watchResize(): void {
  if (watching) return
  watching = true
  window.addEventListener('resize', updateBrowser)
}
