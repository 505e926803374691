import type { SystemEntry } from '/@/service/system'

declare module 'vue' {
  interface ComponentCustomProperties {
    /** The systems the operator imported (set at start when there are any). */
    $sysConfig?: SystemEntry[]
  }
}

export {}
