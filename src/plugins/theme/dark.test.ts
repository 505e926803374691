import { afterEach, describe, expect, it, vi } from 'vitest'
import { changeDark } from './dark'

// The page's view-transition entry point, replaced by a stand-in (jsdom has none).
const doc = document as unknown as { startViewTransition?: (fn: () => unknown) => { ready: Promise<unknown> } }

afterEach(() => {
  delete doc.startViewTransition
  vi.restoreAllMocks()
})

function element(left: number, top: number, size: number): Element {
  const el = document.createElement('div')
  el.getBoundingClientRect = () => ({ left, top, width: size, height: size }) as DOMRect
  return el
}

describe('changeDark', () => {
  it('applies the change directly where the page has no view transitions', async () => {
    const apply = vi.fn()
    await changeDark(element(0, 0, 10), true, apply)
    expect(apply).toHaveBeenCalledOnce()
  })

  it.each([
    [true, '::view-transition-old(root)', 'shrinks'],
    [false, '::view-transition-new(root)', 'grows'],
  ])('going dark=%s animates %s: the light snapshot %s', async (toDark, pseudoElement) => {
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(1000)
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(800)
    const apply = vi.fn()
    let update: (() => unknown) | undefined
    doc.startViewTransition = (fn: () => unknown) => {
      update = fn
      return { ready: Promise.resolve().then(() => fn()) }
    }
    const animate = vi.fn()
    document.documentElement.animate = animate

    await changeDark(element(100, 100, 20), toDark, apply)

    expect(update).toBeTypeOf('function')
    expect(apply).toHaveBeenCalledOnce()
    const r = Math.hypot(890, 690)
    const from = 'circle(0 at 110px 110px)'
    const to = `circle(${r}px at 110px 110px)`
    expect(animate).toHaveBeenCalledWith(
      { clipPath: toDark ? [to, from] : [from, to] },
      expect.objectContaining({ duration: 400, pseudoElement }),
    )
  })

  it('leaves the change applied when the transition is skipped', async () => {
    const apply = vi.fn()
    doc.startViewTransition = (fn: () => unknown) => {
      fn()
      return { ready: Promise.reject(new Error('skipped')) }
    }
    const animate = vi.fn()
    document.documentElement.animate = animate
    await changeDark(null, true, apply)
    expect(apply).toHaveBeenCalledOnce()
    expect(animate).not.toHaveBeenCalled()
  })
})
