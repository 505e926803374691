// Edits of a long table of texts. The rows are plain objects (the table widget watches its rows
// deeply and would redraw every row for one typed character); the cells write into them and say
// which row to redraw and when the set of changed rows may have changed.
import { inject, markRaw, provide, ref, shallowReactive, type InjectionKey, type Ref } from 'vue'

export interface RowState {
  /** Read by a cell while drawing: the cell is drawn again after `redraw(row)`. */
  revision(row: object): number
  redraw(row: object): void
  /** Marks a row changed (its `flag`) and tells the page. */
  mark(row: Record<string, any>): void
  /** Counts up whenever a row's change mark may have changed. */
  version: Ref<number>
  bump(): void
}

const KEY: InjectionKey<RowState> = Symbol('project-row-state')

export function createRowState(): RowState {
  const revisions = shallowReactive(new WeakMap<object, number>())
  const version = ref(0)
  return {
    revision: (row) => revisions.get(row) ?? 0,
    redraw: (row) => void revisions.set(row, (revisions.get(row) ?? 0) + 1),
    mark(row) {
      if (row.flag === true) return
      row.flag = true
      version.value++
    },
    version,
    bump: () => void version.value++,
  }
}

export function provideRowState(state: RowState): void {
  provide(KEY, state)
}

/** The page's row state; a cell outside such a page gets one of its own. */
export function useRowState(): RowState {
  return inject(KEY, undefined) ?? createRowState()
}

/** Rows as the table keeps them: plain objects, so that no deep watcher walks them. */
export function plainRows<T extends object>(list: unknown): T[] {
  return Array.isArray(list) ? list.filter((r): r is T => !!r && typeof r === 'object').map((r) => markRaw(r)) : []
}
