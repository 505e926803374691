// The form engine behind `cl-form`: opening with its configuration merge, filling and value hooks,
// plugins, submitting with hidden fields, hooks and nested keys, closing, and the item operations.
import { isProxy, isRef, isVNode, markRaw, nextTick, proxyRefs, reactive, ref, shallowRef, toRaw, watch } from 'vue'
import { cloneDeep, isPlainObject, merge } from 'lodash-es'
import { mergeReplacingLists } from '../../lib/settings'
import type { FormInstance } from 'element-plus'
import { isComponentDefinition, readValue } from '../../lib/render'
import { useCrudConfig } from '../../lib/settings'
import { effectivePlugins } from '../../lib/util'
import { expandNested, readNested, setByPath } from './nested'
import { runHooks } from './value-hooks'
import type { FormItem, FormOptions, FormPlugin, SubmitHandler } from './types'

export interface FormConfig {
  title?: string
  height?: string
  width?: string
  props: Record<string, any>
  on: NonNullable<FormOptions['on']>
  op: Required<Pick<NonNullable<FormOptions['op']>, 'hidden' | 'saveButtonText' | 'closeButtonText' | 'buttons'>> &
    NonNullable<FormOptions['op']>
  dialog: Record<string, any>
  items: FormItem[]
  form?: Record<string, any>
  _data: Record<string, any>
}

/** Calls `fn` for every item, children included. */
export function eachItem(items: readonly FormItem[] | undefined, fn: (item: FormItem) => void): void {
  for (const item of items ?? []) {
    if (!item || typeof item !== 'object') continue
    fn(item)
    if (Array.isArray(item.children)) eachItem(item.children, fn)
  }
}

/**
 * A fresh copy of a configuration value: records and lists are copied; components, elements,
 * functions, reactive values and other objects are shared as they are (a reactive list of options
 * keeps following its source).
 */
function copyConfig<T>(v: T): T {
  if (v === null || typeof v !== 'object' || isProxy(v) || isRef(v) || isVNode(v) || (v as any).__v_skip) return v
  if (Array.isArray(v)) return v.map(copyConfig) as T
  if (!isPlainObject(v) || isComponentDefinition(v)) return v
  return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, copyConfig(x)])) as T
}

/** The items of one opening: each a copy of the page's record, so what an opening changes in its
 * items (hidden, options, rules, the field's final name) never reaches the next one. */
function resolveItems(list: unknown): FormItem[] {
  const items = readValue<unknown[]>(list)
  return (Array.isArray(items) ? items : [])
    .map((i) => readValue<FormItem>(i))
    .filter((i): i is FormItem => !!i && typeof i === 'object')
    .map((given) => {
      const i = Object.fromEntries(Object.entries(toRaw(given)).map(([k, x]) => [k, copyConfig(x)])) as FormItem
      if (i.children !== undefined) i.children = resolveItems(i.children)
      return i
    })
}

/** Components whose value is a list of the ticked options. */
const LIST_COMPONENTS = new Set(['el-checkbox-group'])

function takesList(item: FormItem): boolean {
  const c = item.component as { name?: unknown } | string | undefined
  const name = typeof c === 'string' ? c : c && typeof c === 'object' ? c.name : undefined
  return LIST_COMPONENTS.has(String(name ?? ''))
}

export function isHidden(item: FormItem, form: Record<string, any>): boolean {
  return typeof item.hidden === 'function' ? !!item.hidden(form) : !!item.hidden
}

export function createFormEngine(settings: { name?: string; enablePlugin?: boolean }) {
  const style = useCrudConfig().style
  const label = useCrudConfig().dict.label

  const Form = shallowRef<FormInstance>()
  const form = reactive<Record<string, any>>({})
  const visible = ref(false)
  const saving = ref(false)
  const loading = ref(false)
  const disabled = ref(false)
  const tab = reactive({ active: undefined as any, loaded: [] as any[] })
  const config = reactive<FormConfig>({
    title: '-',
    height: undefined,
    width: '50%',
    props: { labelWidth: style.form.labelWidth },
    on: {},
    op: { hidden: false, saveButtonText: label.save, closeButtonText: label.close, buttons: ['close', 'save'] },
    dialog: { closeOnClickModal: false, appendToBody: true },
    items: [],
    form: undefined,
    _data: {},
  })

  let memo = new Map<string, any>()
  /** List fields that came as null and are shown as an empty list (see `listsForNull`). */
  let nullLists = new Set<string>()
  let resetValues: Record<string, any> | undefined
  let hooks = { open: [] as (() => void)[], close: [] as (() => void)[], submit: [] as ((d: any) => any)[] }
  let exposed: Record<string, any> = {}

  function clearValues() {
    for (const key of Object.keys(form)) delete form[key]
  }

  function tabsItem(): FormItem | undefined {
    return config.items.find((i) => i?.type === 'tabs')
  }

  function findItem(prop: string, quiet = false): FormItem | undefined {
    let found: FormItem | undefined
    eachItem(config.items, (i) => {
      if (!found && i.prop === prop) found = i
    })
    if (!found && !quiet) console.error(`[set] ${prop} is not found`)
    return found
  }

  /** Field names, tab placement, values, bind hooks and rules of every item. */
  function prepareItems() {
    const tabs = tabsItem()
    const labels: any[] = tabs?.props?.labels ?? []
    eachItem(config.items, (item) => {
      if (item.type === 'tabs') {
        tab.active = item.value ?? labels[0]?.value
        return
      }
      if (typeof item.prop === 'string' && item.prop) {
        let prop = item.prop.replace(/\./g, '-')
        const group = labels.find((l) => l.value === item.group)
        if (tabs?.props?.mergeProp && group?.name) prop = `${group.name}-${prop}`
        item.prop = prop
        if (form[prop] === undefined) {
          const nested = prop.includes('-') ? readNested(form, prop) : undefined
          form[prop] = nested !== undefined ? nested : cloneDeep(item.value)
        }
        listForNull(item, form)
        runHooks(item.hook, 'bind', prop, form, memo)
      }
      if (item.required) {
        // Checked when the value changes and on submit, not when the field loses the focus: a form
        // gives its first field the focus, and leaving it untouched is no mistake yet.
        item.rules = { required: true, trigger: 'change', message: label.nonEmpty.replace('{label}', String(item.label ?? '')) }
      }
    })
  }

  function open(options?: FormOptions, plugins?: FormPlugin[]) {
    if (!options) {
      console.error('Options is not null')
      return
    }
    if (options.isReset !== false) {
      clearValues()
      memo = new Map()
      nullLists = new Set()
      setTimeout(() => Form.value?.clearValidate(), 0)
    }
    visible.value = true
    exposed.closeAction = 'close'

    config.items = resolveItems(options.items)
    for (const key of ['on', 'op', 'props', 'dialog', '_data'] as const) {
      // A list given (the footer's buttons) replaces the default list rather than overlaying it.
      if (options[key]) mergeReplacingLists(config[key], options[key])
    }
    config.title = options.title
    config.height = options.height
    config.width = options.width
    config.form = options.form
    if (options.form) Object.assign(form, cloneDeep(options.form))

    prepareItems()
    if (!resetValues) resetValues = cloneDeep(toRaw(form))

    hooks = { open: [], close: [], submit: [] }
    if (settings.enablePlugin !== false) {
      for (const plugin of effectivePlugins<FormPlugin>(style.form.plugins as FormPlugin[], plugins)) {
        plugin({
          exposed,
          onOpen: (fn) => hooks.open.push(fn),
          onClose: (fn) => hooks.close.push(fn),
          onSubmit: (fn) => hooks.submit.push(fn),
        })
      }
    }
    setTimeout(() => hooks.open.forEach((fn) => fn()), 10)
    void nextTick(() => setTimeout(() => config.on.open?.(form), 10))
  }

  function done() {
    saving.value = false
  }

  function close(action = 'close') {
    exposed.closeAction = action
    const finish = () => {
      visible.value = false
      saving.value = false
    }
    if (typeof config.on.close === 'function') config.on.close(action, finish)
    else finish()
  }

  function bindForm(data?: Record<string, any>) {
    if (!data || typeof data !== 'object') return
    const values = cloneDeep(toRaw(data))
    eachItem(config.items, (item) => {
      if (!item.prop || item.type === 'tabs') return
      if (item.prop.includes('-') && values[item.prop] === undefined) {
        const nested = readNested(values, item.prop)
        if (nested !== undefined) values[item.prop] = nested
      }
      listForNull(item, values)
      if (item.prop in values) runHooks(item.hook, 'bind', item.prop, values, memo)
      else if (item.hook !== undefined) bindFromOthers(item, values)
    })
    Object.assign(form, values)
  }

  /**
   * A record may hold null where a check-box group wants a list; the group shows nothing ticked
   * and ignores every click on null. Such a field is shown as an empty list, and goes back as null
   * when it is still empty on submit (a record that never had a choice keeps having none).
   */
  function listForNull(item: FormItem, values: Record<string, any>) {
    const prop = item.prop
    if (!prop || !takesList(item)) return
    if (values[prop] === null) {
      values[prop] = []
      nullLists.add(prop)
    } else if (values[prop] !== undefined) {
      nullLists.delete(prop)
    }
  }

  /**
   * A field the record does not carry may be built by its hook from fields it does carry (a range
   * from its start and end, a region from province, city and district). The hook sees the record
   * over the opened form; what it builds is kept, and a field it leaves empty keeps the form's own
   * value (an item's default is not wiped by a record that never had the field).
   */
  function bindFromOthers(item: FormItem, values: Record<string, any>) {
    const prop = item.prop!
    const view = { ...cloneDeep(toRaw(form)), ...values }
    runHooks(item.hook, 'bind', prop, view, new Map())
    const built = view[prop]
    const empty = built === undefined || built === null || built === '' || (Array.isArray(built) && built.length === 0)
    if (!empty) values[prop] = built
  }

  /** The items' "bind" hooks run over the given values (which are changed and returned). */
  function invokeData(data: Record<string, any>) {
    eachItem(config.items, (item) => {
      if (item.prop && item.prop in data) runHooks(item.hook, 'bind', item.prop, data, memo)
    })
    return data
  }

  async function submit(handler?: SubmitHandler) {
    try {
      await Form.value?.validate()
    } catch (err) {
      if (err instanceof Error) console.error(err)
      else {
        // The tab that holds the first invalid field comes forward.
        const first = Object.keys((err as Record<string, any>) ?? {})[0]
        const item = first ? findItem(first, true) : undefined
        if (item && item.group !== undefined && tabsItem()) void changeTab(item.group)
      }
      return
    }

    saving.value = true
    let data: Record<string, any> = cloneDeep(toRaw(form))
    eachItem(config.items, (item) => {
      if (!item.prop || item.type === 'tabs') return
      if (isHidden(item, form)) delete data[item.prop]
      else runHooks(item.hook, 'submit', item.prop, data, memo)
    })
    for (const prop of nullLists) if (Array.isArray(data[prop]) && data[prop].length === 0) data[prop] = null
    expandNested(data)

    try {
      for (const fn of hooks.submit) {
        const out = await fn(data)
        if (out && typeof out === 'object' && Object.keys(out).length) data = out
      }
    } catch (err) {
      console.error(err)
      done()
      return
    }

    const fn = handler ?? config.on.submit
    if (typeof fn === 'function') fn(data, { close: () => close('save'), done })
    else done()
  }

  /** Shows a tab; with `validate` only once the drawn fields of the current tab are valid. */
  async function changeTab(value: any, validate = false): Promise<boolean> {
    if (validate && Form.value && tab.active !== undefined) {
      const fields: string[] = []
      eachItem(config.items, (item) => {
        if (item.prop && item.group === tab.active && item.component && !isHidden(item, form)) fields.push(item.prop)
      })
      try {
        if (fields.length) await Form.value.validateField(fields)
      } catch {
        return false
      }
    }
    tab.active = value
    if (!tab.loaded.includes(value)) tab.loaded.push(value)
    return true
  }

  function reset() {
    clearValues()
    if (resetValues) Object.assign(form, cloneDeep(resetValues))
    setTimeout(() => Form.value?.clearValidate(), 0)
  }

  function clear() {
    clearValues()
    setTimeout(() => Form.value?.clearValidate(), 0)
  }

  // Every change of the values reports the fields that differ from the copy taken last time.
  let snapshot: Record<string, any> = {}
  watch(
    form,
    () => {
      const changed = new Set([...Object.keys(form), ...Object.keys(snapshot)].filter((k) => form[k] !== snapshot[k]))
      snapshot = { ...form }
      if (typeof config.on.change === 'function') changed.forEach((k) => config.on.change!(form, k))
    },
    { deep: true },
  )

  watch(visible, (v) => {
    if (!v) hooks.close.forEach((fn) => fn())
  })

  const widget = (name: keyof FormInstance) => (...args: any[]) => (Form.value as any)?.[name]?.(...args)

  // Refs read as plain values through the operation set, as they do through a component reference.
  exposed = proxyRefs(markRaw({
    name: settings.name,
    Form,
    form,
    config,
    visible,
    saving,
    loading,
    disabled,
    tab,
    closeAction: 'close',
    open,
    close,
    done,
    clear,
    reset,
    submit,
    bindForm,
    invokeData,
    changeTab,
    showLoading: () => (loading.value = true),
    hideLoading: () => (loading.value = false),
    setDisabled: (flag = true) => (disabled.value = flag),
    getForm: (prop?: string) => (prop ? form[prop] : form),
    setForm: (prop: string, value: any) => (form[prop] = value),
    setData: (prop: string, values: Record<string, any>) => {
      const item = findItem(prop)
      if (item) merge(item, values)
    },
    setConfig: (path: string, value: any) => setByPath(config as any, path, value),
    setOptions: (prop: string, options: any) => {
      const item = findItem(prop)
      if (item) {
        if (typeof item.component !== 'object' || item.component === null) item.component = { name: String(item.component ?? '') }
        ;(item.component as any).options = options
      }
    },
    setProps: (prop: string, props: Record<string, any>) => {
      const item = findItem(prop)
      if (item) {
        if (typeof item.component !== 'object' || item.component === null) item.component = { name: String(item.component ?? '') }
        const c = item.component as any
        c.props = { ...(typeof c.props === 'object' ? c.props : {}), ...props }
      }
    },
    toggleItem: (prop: string, flag?: boolean) => {
      const item = findItem(prop)
      if (item) item.hidden = flag ?? !isHidden(item, form)
    },
    hideItem: (...props: string[]) => props.flat().forEach((p) => findItem(p) && (findItem(p)!.hidden = true)),
    showItem: (...props: string[]) => props.flat().forEach((p) => findItem(p) && (findItem(p)!.hidden = false)),
    setTitle: (title: string) => (config.title = title),
    collapseItem: (prop: string) => {
      const item = findItem(prop)
      if (item) {
        item.collapse = !item.collapse
        Form.value?.clearValidate(prop)
      }
    },
    validate: widget('validate'),
    validateField: widget('validateField'),
    resetFields: widget('resetFields'),
    scrollToField: widget('scrollToField'),
    clearValidate: widget('clearValidate'),
    get fields() {
      return (Form.value as any)?.fields
    },
  }))

  return exposed as FormEngine
}

export interface FormEngine {
  name?: string
  Form: FormInstance | undefined
  form: Record<string, any>
  config: FormConfig
  visible: boolean
  saving: boolean
  loading: boolean
  disabled: boolean
  tab: { active: any; loaded: any[] }
  closeAction: string
  open: (options?: FormOptions, plugins?: FormPlugin[]) => void
  close: (action?: string) => void
  done: () => void
  clear: () => void
  reset: () => void
  submit: (handler?: SubmitHandler) => Promise<void>
  bindForm: (data?: Record<string, any>) => void
  invokeData: (data: Record<string, any>) => Record<string, any>
  changeTab: (value: any, validate?: boolean) => Promise<boolean>
  [key: string]: any
}
