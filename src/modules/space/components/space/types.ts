export type SpaceValue = string | string[]

export interface SpaceProps {
  modelValue?: SpaceValue
  /** The dialog's title ("文件空间"). */
  title?: string
  /** The button's text ("选择文件"). */
  text?: string
  multiple?: boolean
  limit?: number
  accept?: string
  showBtn?: boolean
  showList?: boolean
}

/** What `open` may change for one opening. */
export type SpaceOpenOptions = Partial<Omit<SpaceProps, 'modelValue'>>
