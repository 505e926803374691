// A config's component slot (toolbar, index) holds a component or a loader of one.
import { defineAsyncComponent, type Component } from 'vue'
import type { ComponentLoader } from './types'

/** A loader is a plain function without setup or render (functional components are not used
 * in these slots). Its name says nothing: `{ component: () => import(...) }` names it "component". */
export function isComponentLoader(value: ComponentLoader | Component): value is ComponentLoader {
  if (typeof value !== 'function') return false
  const f = value as { setup?: unknown; render?: unknown }
  return !f.setup && !f.render
}

function unwrap(mod: unknown): Component {
  return ((mod as { default?: Component } | null)?.default ?? mod) as Component
}

/** The component, loading it first when a loader is given. */
export async function loadComponent(value: ComponentLoader | Component): Promise<Component> {
  return isComponentLoader(value) ? unwrap(await value()) : value
}

/** The component, or an async component that loads it on first render. */
export function lazyComponent(value: ComponentLoader | Component): Component {
  return isComponentLoader(value) ? defineAsyncComponent(() => value().then(unwrap)) : value
}
