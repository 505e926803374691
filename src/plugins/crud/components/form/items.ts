// Drawing a form's items: the grid (or the inline row), tabs, labels, the input with what stands
// before and after it, children inside the input, foldable items, and the footer buttons.
import { h, type Slots } from 'vue'
import { ElButton, ElCol, ElDivider, ElFormItem, ElRow } from 'element-plus'
import { renderNode } from '../../lib/render'
import { useCrudConfig } from '../../lib/settings'
import { screen } from '../../lib/util'
import ClFormTabs from '../form-tabs/index.vue'
import { isHidden, type FormEngine } from './engine'
import type { FormItem } from './types'

export interface DrawContext {
  engine: FormEngine
  slots: Slots
  inline: boolean
}

function withChildren(desc: unknown, children: FormItem[], ctx: DrawContext): unknown {
  if (!children.length) return desc
  const record: Record<string, any> = typeof desc === 'string' ? { name: desc } : { ...(desc as any) }
  record.slots = { ...(record.slots ?? {}), default: () => drawItems(children, ctx) }
  return record
}

function drawItem(item: FormItem, index: number, ctx: DrawContext): any {
  const { engine } = ctx
  const form = engine.form
  const tabs = engine.config.items.find((i) => i?.type === 'tabs')

  if (item.type === 'tabs') {
    return h(ElCol, { key: 'tabs-' + index, span: 24 }, () =>
      h(ClFormTabs, {
        ...(item.props ?? {}),
        modelValue: engine.tab.active,
        'onUpdate:modelValue': (v: any) => void engine.changeTab(v),
      }),
    )
  }
  if (!item.component || isHidden(item, form)) return null

  // Items of other tabs stay drawn (hidden) so validation still reaches them; lazy tabs wait.
  let shown = true
  if (tabs && item.group !== undefined) {
    shown = item.group === engine.tab.active
    const label = (tabs.props?.labels ?? []).find((l: any) => l.value === item.group)
    if (label?.lazy && !shown && !engine.tab.loaded.includes(item.group)) return null
  }

  const data = { ...engine.config._data }
  const opts = { scope: form, prop: item.prop, slots: ctx.slots as any, _data: data, isForm: true }
  const folded = item.collapse === true
  const infoMode = !!engine.config._data.isDisabled
  const label = useCrudConfig().dict.label

  const content = h('div', { class: ['cl-form-item', { 'is-flex': item.flex !== false }], style: folded ? { display: 'none' } : undefined }, [
    item.prepend ? h('div', { class: 'cl-form-item__prepend' }, renderNode(item.prepend, opts)) : null,
    h('div', { class: 'cl-form-item__component' }, renderNode(withChildren(item.component, item.children ?? [], ctx), opts)),
    item.append ? h('div', { class: 'cl-form-item__append' }, renderNode(item.append, opts)) : null,
  ])
  const divider =
    item.collapse === undefined
      ? null
      : h(
          ElDivider,
          { class: 'cl-form-item__collapse', onClick: () => engine.collapseItem(item.prop ?? '') },
          () => (folded ? label.seeMore : label.hideContent),
        )

  const formItem = h(
    ElFormItem,
    {
      key: item.prop ?? index,
      prop: item.prop,
      label: item.renderLabel ? undefined : item.label,
      rules: infoMode ? undefined : item.rules,
      ...(item.props ?? {}),
    },
    {
      ...(item.renderLabel ? { label: () => renderNode(item.renderLabel, opts) } : {}),
      default: () => [content, divider],
    },
  )
  if (ctx.inline) return shown ? formItem : null
  const span = screen.isMini ? 24 : (item.span ?? useCrudConfig().style.form.span)
  return h(
    ElCol,
    { key: item.prop ?? index, span, ...(item.col ?? {}), ...(screen.isMini ? { span: 24 } : {}), style: shown ? undefined : { display: 'none' } },
    () => formItem,
  )
}

/** The items in a row of 24 columns (gutter 10), or flowing inline. */
export function drawItems(items: readonly FormItem[], ctx: DrawContext): any {
  const nodes = items.map((item, i) => drawItem(item, i, ctx))
  if (ctx.inline) return nodes
  return h(ElRow, { gutter: 10 }, () => nodes)
}

/** The footer buttons of `op`: "save", "close" and component descriptions. */
export function drawFooter(ctx: DrawContext): any[] {
  const { engine } = ctx
  const op = engine.config.op
  const size = useCrudConfig().style.size
  return (op.buttons ?? []).map((b: any, i: number) => {
    if (b === 'save') {
      return h(
        ElButton,
        { key: 'save', type: 'success', size, disabled: engine.loading, loading: engine.saving, onClick: () => engine.submit() },
        () => op.saveButtonText,
      )
    }
    if (b === 'close') return h(ElButton, { key: 'close', size, onClick: () => engine.close('close') }, () => op.closeButtonText)
    if (b && typeof b === 'object' && !b.name && !('__v_isVNode' in b)) {
      return h(ElButton, { key: i, size, type: b.type, ...(b.props ?? {}), onClick: () => b.onClick?.(engine) }, () => String(b.label ?? ''))
    }
    return renderNode(b, { scope: engine.form, slots: ctx.slots as any })
  })
}
