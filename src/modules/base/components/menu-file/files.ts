// The view files a menu can name: every page and view of the console's modules except the base
// module's own pages (sign-in, layout, errors), as a cascader tree; and the conversion between a
// menu's view path ("modules/base/views/user/index.vue") and the cascader's path. A view that
// servers know by a stored path is offered under that path, whatever folder holds it here.
import { STORED_VIEW_FILES, storedPathOf } from '../../router/view-files'

export interface FileOption {
  label: string
  value: string
  children?: FileOption[]
}

const PREFIX = '/src/modules/'

/** The view paths to offer, given the source files ("/src/modules/..."): the stored path of every
 * file that has one, then the files that have none, each once; all keyed "/src/modules/...". */
export function viewFileChoices(sourceKeys: readonly string[]): string[] {
  const present = new Set(sourceKeys)
  const named = new Set(Object.values(STORED_VIEW_FILES).map((f) => '/src/' + f))
  const stored = Object.entries(STORED_VIEW_FILES)
    .filter(([, file]) => present.has('/src/' + file))
    .map(([path]) => '/src/' + path)
  return [...stored, ...sourceKeys.filter((k) => !named.has(k))]
}

/** The view files below "src/modules/" as segment lists, without the base module's pages. */
export function viewFileSegments(keys: readonly string[]): string[][] {
  return keys
    .filter((k) => k.startsWith(PREFIX) && !k.includes('base/pages'))
    .map((k) => k.slice(PREFIX.length).split('/'))
}

/** Segment lists as a cascader tree, shared prefixes sharing nodes in the order first seen. */
export function fileTree(segments: readonly string[][]): FileOption[] {
  const roots: FileOption[] = []
  for (const parts of segments) {
    let level = roots
    parts.forEach((part, i) => {
      let node = level.find((n) => n.value === part)
      if (!node) {
        node = { label: part, value: part }
        level.push(node)
      }
      if (i < parts.length - 1) level = node.children ??= []
    })
  }
  return roots
}

/** The view path a chosen cascader path stands for. */
export function toViewPath(path: unknown): string {
  return Array.isArray(path) && path.length ? 'modules/' + path.join('/') : ''
}

/** The cascader path of a view path: a file of ours that servers know by a stored path shows as
 * that path; then every "modules/" is removed and the rest split at "/". */
export function toFilePath(value: unknown): string[] {
  if (typeof value !== 'string' || !value) return []
  return storedPathOf(value).replace(/modules\//g, '').split('/').filter(Boolean)
}

/** A view path is typed as free text when it is an address (it then shows in a frame). */
export function isAddress(value: unknown): boolean {
  return typeof value === 'string' && /^https?:\/\//i.test(value.trim())
}
