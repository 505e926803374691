// Where one file goes: the upload mode the server names and, for a cloud store, the address and
// form fields taken from the credentials the server hands out.

export type UploadMode = { mode: 'local' } | { mode: 'cloud'; type: string }

/** The failure every malformed server reply ends in; the tile shows its message. */
export class UploadReplyError extends Error {}

/** Reads the upload-mode reply; anything but {mode: text, type?: text} is refused. */
export function parseUploadMode(reply: unknown): UploadMode {
  if (!reply || typeof reply !== 'object' || typeof (reply as any).mode !== 'string' || !(reply as any).mode) {
    throw new UploadReplyError('upload mode reply without a mode')
  }
  const { mode, type } = reply as { mode: string; type?: unknown }
  if (mode === 'local') return { mode: 'local' }
  return { mode: 'cloud', type: typeof type === 'string' ? type : '' }
}

/** Stores whose credentials depend on the object key: the request names it. */
export function credentialsRequest(type: string, key: string): Record<string, string> {
  return type === 'aws' || type === 'minio' ? { key } : {}
}

export interface CloudTarget {
  /** Absolute address the file goes to. */
  address: string
  /** Address the stored file is read from, when it differs from `address`. */
  preview?: string
  /** Form fields the store checks, in the order the server gave them. */
  fields: Record<string, unknown>
  /** true: a PUT of the file itself with its own media type (no form). */
  put: boolean
}

function text(v: unknown): string | undefined {
  return typeof v === 'string' && v !== '' ? v : undefined
}

/** The target for a store type from the credentials reply. */
export function cloudTarget(type: string, reply: unknown): CloudTarget {
  if (!reply || typeof reply !== 'object') throw new UploadReplyError('credentials reply is not an object')
  const r = reply as Record<string, any>
  const plain = (v: unknown) => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {})
  let target: CloudTarget
  switch (type) {
    case 'cos':
      target = { address: r.url, fields: plain(r.credentials), put: false }
      break
    case 'oss':
      target = {
        address: r.host,
        preview: text(r.publicDomain),
        fields: { OSSAccessKeyId: r.OSSAccessKeyId, policy: r.policy, signature: r.signature },
        put: false,
      }
      break
    case 'qiniu':
      target = { address: r.uploadUrl, preview: text(r.publicDomain), fields: { token: r.token }, put: false }
      break
    case 'aws':
      target = { address: r.url, fields: plain(r.fields), put: false }
      break
    default:
      // "minio" and any store the console does not know by name: a presigned PUT.
      target = { address: r.url, preview: text(r.previewUrl), fields: {}, put: type === 'minio' }
  }
  if (!text(target.address)) throw new UploadReplyError(`credentials reply for "${type}" names no upload address`)
  return target
}

/** The multipart form: "key" first, then each field not yet in the form, "file" last. */
export function uploadForm(key: string, file: Blob, fields: Record<string, unknown> = {}): FormData {
  const form = new FormData()
  form.append('key', key)
  for (const [name, value] of Object.entries(fields)) {
    if (value === undefined || value === null || form.has(name) || name === 'file') continue
    form.append(name, typeof value === 'object' ? JSON.stringify(value) : String(value))
  }
  form.append('file', file)
  return form
}

/** Whole percentages of a transfer; 0 while the total is unknown. */
export function progressPercent(loaded: number, total?: number): number {
  if (!total || total <= 0 || !Number.isFinite(total)) return 0
  return Math.min(100, Math.max(0, Math.floor((loaded / total) * 100)))
}
