// Test stand-ins shared by the library's tests: deferred replies, a fake service, and mounting a
// page with Element Plus and the library installed.
import { vi } from 'vitest'
import { mount, flushPromises } from '@vue/test-utils'
import ElementPlus, { ElMessage } from 'element-plus'
import { defineComponent, h, type Component, type Plugin } from 'vue'
import { installCrud } from '../install'
import type { CrudOptions } from '../lib/settings'

// jsdom lays nothing out: the widget library's scrolling calls find no-ops.
if (typeof Element !== 'undefined' && !Element.prototype.scrollIntoView) Element.prototype.scrollIntoView = () => undefined
// The validator reports every failed rule on the console while not in production; tests fail rules on purpose.
;(globalThis as any).ASYNC_VALIDATOR_NO_WARNING = true

export interface Deferred<T> {
  promise: Promise<T>
  resolve: (v: T) => void
  reject: (e: unknown) => void
}

export function deferred<T = any>(): Deferred<T> {
  let resolve!: (v: T) => void
  let reject!: (e: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

/** Spies on the transient messages (they would otherwise pile up in the page). */
export function spyMessages() {
  const quiet = () => ({}) as any
  return {
    error: vi.spyOn(ElMessage, 'error').mockImplementation(quiet),
    success: vi.spyOn(ElMessage, 'success').mockImplementation(quiet),
    warning: vi.spyOn(ElMessage, 'warning').mockImplementation(quiet),
  }
}

/** A service whose operations are spies; `page` answers from `rows` unless replaced. */
export function fakeService(rows: any[] = [], extra: Record<string, any> = {}) {
  return {
    namespace: 'admin/test/thing',
    page: vi.fn(async (p: any) => ({ list: rows, pagination: { page: p?.page ?? 1, size: p?.size ?? 20, total: rows.length } })),
    list: vi.fn(async (_p?: any) => rows),
    info: vi.fn(async (p: any) => rows.find((r) => r.id === p?.id) ?? {}),
    add: vi.fn(async (_data?: any) => ({ id: 100 })),
    update: vi.fn(async (_data?: any) => undefined),
    delete: vi.fn(async (_data?: any) => undefined),
    ...extra,
  }
}

/** Mounts a component with Element Plus and the library installed (attached, so dialogs work);
 * `plugins` add what a page needs besides (its components, directives). */
export function mountWithCrud(
  component: Component,
  options: { crud?: CrudOptions; props?: Record<string, any>; plugins?: Plugin[] } = {},
) {
  return mount(component, {
    props: options.props,
    attachTo: document.body,
    global: {
      plugins: [ElementPlus, { install: (app: any) => installCrud(app, options.crud ?? {}) }, ...(options.plugins ?? [])],
    },
  })
}

/** A page made of a setup function and a template. */
export function page(setup: () => Record<string, any>, template: string): Component {
  return defineComponent({ setup, template })
}

export async function settle(rounds = 3) {
  for (let i = 0; i < rounds; i++) await flushPromises()
}

export { h, flushPromises }
