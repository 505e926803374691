// What other modules use of the upload plugin.
export { toUpload, UPLOAD_TIMEOUT_MS, type UploadOptions, type UploadResult } from './utils/to-upload'
export { FILE_KINDS, fileKind, kindOfType, fileExtension, fileDisplayName, addressList, pathJoin, type FileKind } from './utils/kinds'
export { isHttpUrl, isShowableImage, officeViewerUrl } from './utils/address'
export { uploadOptions, type UploadPluginOptions } from './options'
export type { UploadItem, UploadProps, UploadValue, BeforeUpload } from './components/upload/types'
