import type { ComponentDescription } from '../../lib/render'

export interface DialogProps {
  modelValue?: boolean
  title?: string
  height?: string
  width?: string
  padding?: string
  keepAlive?: boolean
  fullscreen?: boolean
  controls?: ('fullscreen' | 'close' | ComponentDescription)[]
  hideHeader?: boolean
  /** Called with the step that completes the closing. */
  beforeClose?: (done: () => void) => void
  scrollbar?: boolean
  transparent?: boolean
}
