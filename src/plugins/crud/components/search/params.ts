// What search bars send: always page 1, every field of their items explicitly (so a cleared filter
// stops applying), then the form's values, and empty texts as no value.
import { eachItem } from '../form/engine'
import { resetFields } from '../form/value-hooks'
import type { FormItem } from '../form/types'

/** Every item's field, and the fields its hook names for resetting, set to no value. */
export function clearedFields(items: readonly FormItem[], withHookFields = true): Record<string, undefined> {
  const out: Record<string, undefined> = {}
  eachItem(items, (item) => {
    if (!item.prop || item.type === 'tabs') return
    out[item.prop] = undefined
    if (withHookFields) for (const f of resetFields(item.hook, item.prop)) out[f] = undefined
  })
  return out
}

export function searchParams(...parts: (Record<string, any> | undefined | null)[]): Record<string, any> {
  const out: Record<string, any> = { page: 1 }
  for (const p of parts) if (p && typeof p === 'object') Object.assign(out, p)
  for (const key of Object.keys(out)) if (out[key] === '') out[key] = undefined
  return out
}
