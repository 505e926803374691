// The component-description renderer shared by table cells, form items, header searches, buttons
// and footers. A description is a component name (or "slot-<name>" for a slot of the page), a
// record {name, props, options, slots, ref, vm}, a function, or an element drawn as it is.
import {
  getCurrentInstance,
  h,
  isRef,
  isVNode,
  resolveDynamicComponent,
  toRaw,
  type Component,
  type VNode,
} from 'vue'
import ClErrorMessage from '../components/error-message/index.vue'
import { useCrudConfig } from './settings'

export interface ComponentRecord {
  name?: string
  props?: Record<string, any> | ((scope: any, prop?: string) => Record<string, any>)
  options?: unknown
  slots?: Record<string, unknown>
  ref?: (exposed: any) => void
  vm?: Component
  [key: string]: any
}

export type ComponentDescription =
  | string
  | ComponentRecord
  | ((args: { scope: any; h: typeof h; [key: string]: any }) => any)
  | VNode

export interface RenderOptions {
  /** The record whose field the component edits (a row, a form's values, a search record). */
  scope?: Record<string, any>
  /** The field bound two-way to the component. */
  prop?: string
  /** The field name the component is told (its `prop`) when that is not the bound field; null tells
   * it none (a header search binds its own `value` and does the searching itself). */
  field?: string | null
  /** Slots of the page that "slot-" names refer to. */
  slots?: Record<string, ((...args: any[]) => any) | undefined>
  /** Extra data handed to the component (column, row index, isDisabled ...). */
  _data?: Record<string, any>
  /** Drawn for a form item: a text input gets the placeholder label. */
  isForm?: boolean
}

const OPTION_CHILD: Record<string, string> = {
  'el-select': 'el-option',
  'el-radio-group': 'el-radio',
  'el-checkbox-group': 'el-checkbox',
}

const evaluatedProps = new WeakMap<object, Record<string, any>>()

export function errorNode(title: string): VNode {
  return h(ClErrorMessage, { title })
}

/** A reactive value is read through, a function is called: options and item lists accept both. */
export function readValue<T = any>(v: unknown, ...args: any[]): T {
  if (isRef(v)) return v.value as T
  if (typeof v === 'function') return (v as (...a: any[]) => T)(...args)
  return v as T
}

export function isComponentDefinition(v: any): boolean {
  return !!v && typeof v === 'object' && (typeof v.setup === 'function' || typeof v.render === 'function' || '__name' in v)
}

function resolve(name: string): any {
  return resolveDynamicComponent(name)
}

function optionNodes(name: string, options: unknown): VNode[] | undefined {
  const child = OPTION_CHILD[name]
  if (!child) return undefined
  const list = readValue<unknown[]>(options)
  if (!Array.isArray(list)) return []
  const comp = resolve(child)
  return list.map((o: any) => {
    const { label, value, props = {} } = o !== null && typeof o === 'object' ? o : { label: o, value: o }
    if (child === 'el-option') return h(comp, { key: String(value), label, value, ...props })
    return h(comp, { key: String(value), value, ...props }, () => String(label ?? ''))
  })
}

function slotOf(name: string, opts: RenderOptions): any {
  const slot = opts.slots?.[name]
  if (typeof slot !== 'function') return errorNode(`${name} is not found`)
  return slot({ scope: opts.scope, prop: opts.prop, ...(opts._data ?? {}) })
}

function renderRecord(desc: ComponentRecord, opts: RenderOptions): any {
  const name = desc.name
  if (!name || typeof name !== 'string') return errorNode('Error，component name is required')
  if (name.startsWith('slot-')) return slotOf(name, opts)

  if (desc.vm) {
    const app = getCurrentInstance()?.appContext.app
    // Descriptions often live in reactive state: register the component itself, not its proxy.
    if (app && !app.component(name)) app.component(name, toRaw(desc.vm))
  }

  let props: Record<string, any> = {}
  if (typeof desc.props === 'function') {
    if (!evaluatedProps.has(desc)) evaluatedProps.set(desc, desc.props(opts.scope, opts.prop) ?? {})
    props = evaluatedProps.get(desc)!
  } else if (desc.props && typeof desc.props === 'object') {
    props = desc.props
  }
  return drawComponent(name, resolve(name), props, desc, opts)
}

function drawComponent(name: string, comp: any, props: Record<string, any>, desc: ComponentRecord, opts: RenderOptions): VNode {
  const { scope, prop, _data = {} } = opts
  const isElement = name.startsWith('el-')
  const bind: Record<string, any> = { ...props }
  // Element Plus widgets take no field props: they would only land on the DOM as attributes.
  if (!isElement) Object.assign(bind, _data, { prop: opts.field === undefined ? prop : (opts.field ?? undefined), scope })
  if (_data.isDisabled) bind.disabled = true
  if (opts.isForm && name === 'el-input' && bind.placeholder === undefined) bind.placeholder = useCrudConfig().dict.label.placeholder
  if (scope && prop) {
    bind.modelValue = scope[prop]
    bind['onUpdate:modelValue'] = (v: unknown) => {
      scope[prop] = v
    }
  }
  if (typeof desc.ref === 'function') {
    const give = desc.ref
    bind.onVnodeMounted = (vnode: VNode) => {
      setTimeout(() => give(vnode.component ? (vnode.component.exposed ?? vnode.component.proxy) : vnode.el), 0)
    }
  }

  const children = optionNodes(name, desc.options)
  let slots: Record<string, (...a: any[]) => any> | undefined
  if (desc.slots && typeof desc.slots === 'object') {
    slots = {}
    for (const [slotName, content] of Object.entries(desc.slots)) {
      slots[slotName] = (slotProps: any) =>
        typeof content === 'function' && !isComponentDefinition(content) ? (content as any)(slotProps) : renderNode(content, opts)
    }
  }
  if (children) return h(comp, bind, { default: () => children, ...(slots ?? {}) })
  return slots ? h(comp, bind, slots) : h(comp, bind)
}

/** Draws a component description with its scope; a faulty one draws `cl-error-message`. */
export function renderNode(desc: unknown, opts: RenderOptions = {}): any {
  if (desc === undefined || desc === null || desc === false) return null
  if (isVNode(desc)) return desc
  if (typeof desc === 'string') {
    if (desc.startsWith('slot-')) return slotOf(desc, opts)
    return drawComponent(desc, resolve(desc), {}, {}, opts)
  }
  if (typeof desc === 'function') return desc({ scope: opts.scope, h, ...(opts._data ?? {}) })
  if (isComponentDefinition(desc)) return drawComponent('', desc, {}, {}, opts)
  if (typeof desc === 'object') return renderRecord(desc as ComponentRecord, opts)
  return errorNode('Component options error')
}

/** Anything a formatter, render function or hook returned, as something safe to draw: elements
 * as they are, everything else as text (never as markup). */
export function asContent(v: unknown): any {
  if (v === undefined || v === null || v === false) return ''
  if (isVNode(v)) return v
  if (Array.isArray(v)) return v.map(asContent)
  if (typeof v === 'object') return JSON.stringify(v)
  return String(v)
}
