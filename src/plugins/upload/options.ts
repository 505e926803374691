// The upload plugin's settings. The config hands these to the registry; the upload code reads
// them back from the installed record, so a build may change a setting in one place.
import { global } from '/@/utils/global'
import { FILE_KINDS, type FileKind } from './utils/kinds'

export interface UploadPluginOptions {
  /** Default tile size in pixels. */
  size: number
  limit: {
    /** Most files of one multiple upload component. */
    upload: number
    /** Largest file in MB (1024 x 1024 bytes). */
    size: number
  }
  /** Folder of cloud object keys. */
  prefixPath: string
  rules: FileKind[]
  /** Page of the online office-document viewer; the file's address goes into its "src" query value. */
  officeViewer: string
}

export const DEFAULT_OPTIONS: UploadPluginOptions = {
  size: 120,
  limit: { upload: 9, size: 100 },
  prefixPath: 'app/base',
  rules: FILE_KINDS,
  officeViewer: 'https://view.officeapps.live.com/op/view.aspx',
}

/** The installed plugin's options over the defaults. */
export function uploadOptions(): UploadPluginOptions {
  const modules: { name: string; options?: Partial<UploadPluginOptions> }[] = global.getData('modules') ?? []
  const own = modules.find((m) => m.name === 'upload')?.options ?? {}
  return {
    ...DEFAULT_OPTIONS,
    ...own,
    limit: { ...DEFAULT_OPTIONS.limit, ...own.limit },
  }
}
