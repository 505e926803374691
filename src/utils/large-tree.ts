// What the console's department and menu trees share when they hold thousands of nodes: the
// height a virtualised tree is drawn in (it needs one in pixels), and the keys to open.
import { onBeforeUnmount, onMounted, ref, type Ref } from 'vue'

/** Trees up to this many nodes open fully in widgets that draw every open node; larger ones show
 * their first level and open the rest on demand, so that drawing stays within a blink. */
export const OPEN_ALL_NODES = 1000

export interface KeyedNode {
  id: number | string
  children?: KeyedNode[]
}

/** The number of nodes of a tree. */
export function nodeCount(tree: readonly KeyedNode[]): number {
  let n = 0
  const stack = [...tree]
  while (stack.length) {
    const node = stack.pop()!
    n++
    if (node.children?.length) stack.push(...node.children)
  }
  return n
}

/** The ids of every node with children: a virtualised tree opened fully. */
export function parentIds(tree: readonly KeyedNode[]): Array<number | string> {
  const out: Array<number | string> = []
  const stack = [...tree]
  while (stack.length) {
    const node = stack.pop()!
    if (node.children?.length) {
      out.push(node.id)
      stack.push(...node.children)
    }
  }
  return out
}

/** The height of an element in whole pixels, followed as it changes (at least `min`). */
export function useBoxHeight(box: Ref<HTMLElement | undefined>, min = 100): Ref<number> {
  const height = ref(min)
  let observer: ResizeObserver | undefined
  const measure = () => {
    const h = Math.floor(box.value?.clientHeight ?? 0)
    height.value = Math.max(min, h)
  }
  onMounted(() => {
    measure()
    if (typeof ResizeObserver !== 'undefined' && box.value) {
      observer = new ResizeObserver(measure)
      observer.observe(box.value)
    }
  })
  onBeforeUnmount(() => observer?.disconnect())
  return height
}
