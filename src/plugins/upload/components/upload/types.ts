// The upload component's tiles, properties and hooks.

/** One tile: a file being uploaded, uploaded, failed, or taken from the value. */
export interface UploadItem {
  uid: string | number
  /** Bytes. */
  size?: number
  name?: string
  /** Kind type of the name or address ("image", "video", ... "file"). */
  type: string
  /** 0 to 100. */
  progress: number
  /** Empty until uploaded. */
  url: string
  /** What the tile shows in place of the address: a local object address while uploading an image. */
  preload: string
  error?: string
  key?: string
  fileId?: string
  isPlay?: boolean
  /** Files listed from the file space carry the server's id and fields. */
  id?: number | string
  [field: string]: unknown
}

export type BeforeUpload = (
  file: File,
  item: UploadItem | undefined,
  ctx: { next: () => void },
) => unknown

export type UploadValue = string | string[]

export interface UploadProps {
  modelValue?: UploadValue
  type?: 'image' | 'file'
  accept?: string
  multiple?: boolean
  limit?: number
  limitSize?: number
  autoUpload?: boolean
  size?: number | string | [number | string, number | string]
  small?: boolean
  icon?: any
  text?: string
  showTag?: boolean
  showFileList?: boolean
  draggable?: boolean
  drag?: boolean
  disabled?: boolean
  deletable?: boolean
  customClass?: string
  beforeUpload?: BeforeUpload
  prefixPath?: string
  /** Form-field properties the CRUD library hands to every field component. */
  prop?: string
  isDisabled?: boolean
}
