// View and page files named by the module configs. A file that is not in the tree yet shows a
// placeholder, so every config can name its routes now.
import { defineComponent, h, type Component } from 'vue'

const files = import.meta.glob(['/src/modules/*/views/**/*.vue', '/src/modules/*/pages/**/*.vue'])

export function placeholder(label: string): Component {
  return defineComponent({
    name: 'ConsolePlaceholder',
    setup: () => () => h('div', { class: 'console-placeholder' }, label),
  })
}

/** The loader of a module view file ("/src/modules/..."), or a placeholder when it is missing. */
export function view(path: string, label = ''): () => Promise<Component | { default: Component }> {
  const loader = files[path] as (() => Promise<{ default: Component }>) | undefined
  return loader ?? (() => Promise.resolve(placeholder(label || path)))
}

/** Loaders of every component file below a folder. */
export function componentsIn(pattern: Record<string, () => Promise<unknown>>): (() => Promise<any>)[] {
  return Object.values(pattern) as (() => Promise<any>)[]
}
