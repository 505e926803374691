import type { FormItem, FormPlugin } from '../form/types'

export interface SearchOptions {
  inline?: boolean
  props?: Record<string, any>
  data?: Record<string, any>
  items?: FormItem[]
  resetBtn?: boolean
  collapse?: boolean
  onLoad?: (form: Record<string, any>) => void
  onSearch?: (form: Record<string, any>, steps: { next: (params?: Record<string, any>) => Promise<any> }) => void
  onChange?: (form: Record<string, any>, prop: string) => void
  plugins?: ((ctx: { exposed: any }) => void)[] | FormPlugin[]
}
