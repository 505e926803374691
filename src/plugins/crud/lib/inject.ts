// How the pieces of a CRUD page find each other: each component provides its operation set under
// its key, and the `use…` hooks hand a page's options to the component below it or give a
// component the nearest enclosing one. A `cl-crud` takes the page's options for its table, dialog
// and search bars and hides them (and its parents' components) from everything inside it, so a
// nested context starts clean.
import { inject, provide, shallowRef, watch, type InjectionKey, type Ref } from 'vue'
import type { CrudContext, CrudPageOptions } from './context'

export const CRUD_KEY: InjectionKey<CrudContext | undefined> = Symbol('cl-crud')
export const TABLE_KEY: InjectionKey<any> = Symbol('cl-table')
export const UPSERT_KEY: InjectionKey<any> = Symbol('cl-upsert')
export const FORM_KEY: InjectionKey<any> = Symbol('cl-form')
export const SEARCH_KEY: InjectionKey<any> = Symbol('cl-search')
export const ADV_SEARCH_KEY: InjectionKey<any> = Symbol('cl-adv-search')
export const DIALOG_KEY: InjectionKey<any> = Symbol('cl-dialog')

export const CRUD_OPTIONS: InjectionKey<CrudPageOptions | undefined> = Symbol('useCrud')
export const TABLE_OPTIONS: InjectionKey<any> = Symbol('useTable')
export const UPSERT_OPTIONS: InjectionKey<any> = Symbol('useUpsert')
export const SEARCH_OPTIONS: InjectionKey<any> = Symbol('useSearch')
export const ADV_SEARCH_OPTIONS: InjectionKey<any> = Symbol('useAdvSearch')

export type HookedPart = 'cl-table' | 'cl-upsert' | 'cl-search' | 'cl-adv-search'

const PARTS: [HookedPart, InjectionKey<any>, InjectionKey<any>][] = [
  ['cl-table', TABLE_KEY, TABLE_OPTIONS],
  ['cl-upsert', UPSERT_KEY, UPSERT_OPTIONS],
  ['cl-search', SEARCH_KEY, SEARCH_OPTIONS],
  ['cl-adv-search', ADV_SEARCH_KEY, ADV_SEARCH_OPTIONS],
]

/** Called by `cl-crud` in its setup: the page's options for the parts, and a clean scope below. */
export function scopeCrud(crud: CrudContext): Partial<Record<HookedPart, any>> {
  const options: Partial<Record<HookedPart, any>> = {}
  for (const [name, key, optionsKey] of PARTS) {
    options[name] = inject(optionsKey, undefined)
    provide(optionsKey, undefined)
    provide(key, undefined)
  }
  provide(FORM_KEY, undefined)
  provide(CRUD_OPTIONS, undefined)
  provide(CRUD_KEY, crud)
  return options
}

/** A part's options: its own hook's (given inside the context) else the page's, then its props. */
export function partOptions(name: HookedPart): any {
  const key = PARTS.find((p) => p[0] === name)![2]
  const own = inject(key, undefined)
  if (own) return own
  const crud = inject(CRUD_KEY, undefined)
  return (crud as any)?.hookOptions?.[name]
}

function hook<T>(key: InjectionKey<any>, optionsKey: InjectionKey<any> | null, options?: any): Ref<T | undefined> {
  const target = shallowRef<T>()
  const enclosing = inject(key, undefined)
  if (enclosing) target.value = enclosing
  if (options && optionsKey) provide(optionsKey, options)
  return target as Ref<T | undefined>
}

/**
 * The CRUD context: a page passes its options (service, dict, permission, onRefresh, onDelete) to
 * the `cl-crud` below it and binds the returned reference with `ref`; the callback runs once the
 * context is there. A component inside a context gets that context.
 */
export function useCrud(options?: CrudPageOptions, callback?: (crud: CrudContext) => void): Ref<CrudContext | undefined> {
  const target = hook<CrudContext>(CRUD_KEY, CRUD_OPTIONS, options)
  if (callback) {
    let called = false
    watch(
      target,
      (crud) => {
        if (crud && !called) {
          called = true
          callback(crud)
        }
      },
      { immediate: true },
    )
  }
  return target
}

export function useTable<T = any>(options?: Record<string, any>): Ref<T | undefined> {
  return hook<T>(TABLE_KEY, TABLE_OPTIONS, options)
}

export function useSearch<T = any>(options?: Record<string, any>): Ref<T | undefined> {
  return hook<T>(SEARCH_KEY, SEARCH_OPTIONS, options)
}

export function useAdvSearch<T = any>(options?: Record<string, any>): Ref<T | undefined> {
  return hook<T>(ADV_SEARCH_KEY, ADV_SEARCH_OPTIONS, options)
}

/** The enclosing form (field components use it to learn where they stand). */
export function useForm<T = any>(): Ref<T | undefined> {
  return hook<T>(FORM_KEY, null)
}

/**
 * The add/edit dialog. From a page: options for the `cl-upsert` below. From a component inside the
 * dialog: its `onOpen`, `onOpened` and `onClosed` join the dialog's hooks until the next closing.
 */
export function useUpsert<T = any>(options?: Record<string, any>): Ref<T | undefined> {
  const enclosing = inject(UPSERT_KEY, undefined)
  if (enclosing && options) {
    enclosing.addHooks?.(options)
    return shallowRef(enclosing) as Ref<T | undefined>
  }
  return hook<T>(UPSERT_KEY, UPSERT_OPTIONS, options)
}

/** The enclosing dialog's visibility and full-screen state. */
export function useDialog(): { visible: Ref<boolean>; fullscreen: Ref<boolean> } | undefined {
  return inject(DIALOG_KEY, undefined)
}

/** The enclosing context itself, for the library's own components. */
export function crudContext(): CrudContext | undefined {
  return inject(CRUD_KEY, undefined)
}

/** The element of the enclosing CRUD box (the table measures its height against it). */
export const CRUD_BOX: InjectionKey<Ref<HTMLElement | undefined>> = Symbol('cl-crud-box')
