// File kinds and the helpers that read a kind, an extension or a display name from a file's name
// or address.

export interface FileKind {
  label: string
  type: string
  color: string
  exts: string[]
}

/** In match order; the last one, without extensions, is the fallback. */
export const FILE_KINDS: FileKind[] = [
  { label: '图片', type: 'image', color: '#67C23A', exts: ['bmp', 'jpg', 'jpeg', 'png', 'tif', 'gif', 'svg', 'webp'] },
  { label: '视频', type: 'video', color: '#826aec', exts: ['avi', 'wmv', 'mpg', 'mpeg', 'mov', 'rm', 'ram', 'swf', 'flv', 'mp4'] },
  { label: '音频', type: 'audio', color: '#826aec', exts: ['mp3', 'wav', 'wma', 'mp2', 'flac', 'midi', 'ra', 'ape', 'aac', 'cda'] },
  { label: '文档', type: 'word', color: '#53B7F4', exts: ['doc', 'dot', 'wps', 'wpt', 'docx', 'dotx', 'docm', 'dotm'] },
  { label: '表格', type: 'excel', color: '#53D39C', exts: ['xls', 'xlt', 'et', 'xlsx', 'xltx', 'xlsm', 'xltm'] },
  { label: '演示', type: 'ppt', color: '#F56C6C', exts: ['ppt', 'pptx', 'pptm', 'ppsx', 'ppsm', 'pps', 'potx', 'potm', 'dpt', 'dps'] },
  { label: 'PDF', type: 'pdf', color: '#8f3500', exts: ['pdf'] },
  { label: '压缩文件夹', type: 'rar', color: '#FFC757', exts: ['rar', 'zip'] },
  { label: '文件', type: 'file', color: '#909399', exts: [] },
]

const FALLBACK = FILE_KINDS[FILE_KINDS.length - 1]

/** The last path segment of a name or address; an address (with a scheme) loses its query and
 * fragment, a file's own name keeps every character. */
export function baseName(path: string): string {
  const text = String(path ?? '')
  const bare = /^[a-z][a-z0-9+.-]*:/i.test(text) ? text.split(/[?#]/)[0] : text
  return bare.slice(bare.lastIndexOf('/') + 1)
}

/** The text after the last "." of a name or address cut at its first "?" or "&" ("a.png?v=1.2" and
 * "a.png&v=1" give "png"; a "." in a folder does not count); "" when none. */
export function fileExtension(path: string): string {
  const bare = String(path ?? '').split(/[?&]/)[0]
  const name = bare.slice(bare.lastIndexOf('/') + 1)
  const dot = name.lastIndexOf('.')
  return dot < 0 ? '' : name.slice(dot + 1)
}

/** The kind of a name or address, by its lower-cased extension. */
export function fileKind(path: string, rules: FileKind[] = FILE_KINDS): FileKind {
  const ext = fileExtension(path).toLowerCase()
  return (ext && rules.find((k) => k.exts.includes(ext))) || rules[rules.length - 1] || FALLBACK
}

/** The kind with the given type, else the fallback. */
export function kindOfType(type: string | undefined, rules: FileKind[] = FILE_KINDS): FileKind {
  return rules.find((k) => k.type === type) || rules[rules.length - 1] || FALLBACK
}

// Direction overrides and invisible characters: in a shown name they would hide or reorder what
// the name really says ("\u202Egnp.exe" reads as an "exe.png").
const HIDDEN = /[\u200B-\u200F\u202A-\u202E\u2060-\u2064\u2066-\u2069\uFEFF]/g

function decoded(text: string): string {
  try {
    return decodeURIComponent(text)
  } catch {
    return text
  }
}

/** What a tile calls the file: the name after its first "_" (stored names lead with the file id),
 * without directory and extension. */
export function fileDisplayName(path: string): string {
  const name = decoded(baseName(path)).replace(HIDDEN, '')
  const underscore = name.indexOf('_')
  const own = underscore < 0 ? name : name.slice(underscore + 1)
  const dot = own.lastIndexOf('.')
  return dot < 0 ? own : own.slice(0, dot)
}

/** The addresses of the items; a "," inside one is escaped so a joined list splits back the same. */
export function addressList(items: { url?: string }[]): string[] {
  return items.map((e) => String(e.url ?? '').replace(/,/g, '%2C'))
}

/** Joins address parts with single "/" between them; empty parts are left out. */
export function pathJoin(...parts: string[]): string {
  return parts
    .map((p) => String(p ?? '').replace(/^\/+|\/+$/g, ''))
    .filter((p) => p !== '')
    .join('/')
}
