// Dark mode and its circular reveal.
import { nextTick, type Ref } from 'vue'
import { useDark } from '@vueuse/core'

let dark: Ref<boolean> | undefined

/**
 * The window's dark-mode flag: the class "dark" on the root element, kept in local storage
 * under "vueuse-color-scheme" ("auto" while it matches the system's preference). Created on
 * first use; CSS transitions are suppressed while the class changes.
 */
export function useDarkMode(): Ref<boolean> {
  dark ??= useDark()
  return dark
}

const REVEAL_MS = 400

type TransitionDocument = Document & {
  startViewTransition?: (update: () => Promise<void> | void) => { ready: Promise<void> }
}

function centreOf(el: Element | null | undefined): [number, number] {
  if (el) {
    const r = el.getBoundingClientRect()
    return [r.left + r.width / 2, r.top + r.height / 2]
  }
  return [window.innerWidth / 2, window.innerHeight / 2]
}

/**
 * Runs `apply` (which flips the mode) inside a view transition and reveals the new look in a
 * circle around `el`: going dark, the old light snapshot shrinks to the point; going light, the
 * new light snapshot grows from it. Where the page has no view transitions, `apply` just runs.
 */
export async function changeDark(el: Element | null | undefined, toDark: boolean, apply: () => void): Promise<void> {
  const doc = document as TransitionDocument
  if (typeof doc.startViewTransition !== 'function') {
    apply()
    return
  }
  const transition = doc.startViewTransition(async () => {
    apply()
    // The dark-mode helper writes the class after Vue's flush; the new snapshot must see it.
    await nextTick()
  })
  try {
    await transition.ready
  } catch {
    return // the transition was skipped; the change itself has been applied
  }
  const [cx, cy] = centreOf(el)
  const r = Math.hypot(Math.max(cx, window.innerWidth - cx), Math.max(cy, window.innerHeight - cy))
  const clipPath = [`circle(0 at ${cx}px ${cy}px)`, `circle(${r}px at ${cx}px ${cy}px)`]
  document.documentElement.animate(
    { clipPath: toDark ? [...clipPath].reverse() : clipPath },
    {
      duration: REVEAL_MS,
      easing: 'ease-in',
      pseudoElement: toDark ? '::view-transition-old(root)' : '::view-transition-new(root)',
    },
  )
}
