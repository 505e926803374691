// v-color: sets the element's text colour to the bound value.
import type { Directive } from 'vue'

const color: Directive<HTMLElement, string> = {
  mounted(el, binding) {
    el.style.color = binding.value ?? ''
  },
  updated(el, binding) {
    el.style.color = binding.value ?? ''
  },
}

export default color
