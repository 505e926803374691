import type { UploadItem } from '../upload/types'

export interface UploadItemProps {
  item: UploadItem
  /** The tiles the item belongs to: playing one media tile stops the others. */
  list?: UploadItem[]
  disabled?: boolean
  /** Delete allowed even when disabled. */
  deletable?: boolean
  showTag?: boolean
  /** Small tiles: no tag, progress or actions; a remove mark in the corner. */
  small?: boolean
}
