// Form plugin: when the form opens, the input of a field (default: the first drawn item's) gets the
// focus.
import { namedPlugin } from '../lib/util'
import type { FormPlugin } from '../components/form/types'

export function setFocus(prop?: string): FormPlugin {
  return namedPlugin('setFocus', ({ exposed, onOpen }) => {
    onOpen(() => {
      const name = prop ?? exposed.config.items.find((i: any) => i?.prop && i.component)?.prop
      if (!name) return
      const field = (exposed.fields ?? []).find((f: any) => f.prop === name)
      const input = field?.$el?.querySelector?.('input, textarea') as HTMLElement | null | undefined
      input?.focus()
    })
  })
}
