// v-permission: hides an element (display "none") while the user lacks the bound permission. The
// element stays in the page; its own inline display comes back once the permission is there.
import type { Directive } from 'vue'
import { checkPerm } from '../utils/permission'

const KEPT = '_display'

function apply(el: HTMLElement, value: unknown) {
  el.style.display = checkPerm(value) ? el.getAttribute(KEPT) ?? '' : 'none'
}

const permission: Directive<HTMLElement, unknown> = {
  // The element's own attributes are in place from here on (not yet in `created`).
  beforeMount(el, binding) {
    el.setAttribute(KEPT, el.style.display || '')
    apply(el, binding.value)
  },
  updated(el, binding) {
    apply(el, binding.value)
  },
}

export default permission
