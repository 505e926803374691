// The menu sync: which menus travel (each chosen menu with its ancestors), and the import request
// to another system with its outcome. The request is a plain one of the page, outside the console's
// client: no sign-in token, no language, no progress bar; the sync key goes in "apiKeys".
import { config } from '/@/config'
import type { SystemEntry } from '/@/service/system'
import { TIMEOUT_MS } from '/@/service/request'

export type MenuId = number | string

export interface SyncNode {
  id: MenuId
  _children?: SyncNode[]
  children?: SyncNode[]
  [key: string]: unknown
}

const kids = (n: SyncNode): SyncNode[] => (Array.isArray(n._children) ? n._children : Array.isArray(n.children) ? n.children : [])

/**
 * The ids a choice of leaves stands for, as a check tree reports them: the checked nodes (the
 * chosen ones, and every node whose children are all checked), then the half-checked ones (nodes
 * with some checked descendants), each group in the tree's order.
 */
export function checkedAndHalf(tree: readonly SyncNode[], chosen: readonly MenuId[] | null | undefined): MenuId[] {
  const want = new Set((Array.isArray(chosen) ? chosen : []).map(String))
  const checked: MenuId[] = []
  const half: MenuId[] = []
  // 'all' | 'some' | 'none' for a node, collecting on the way out; a chosen node takes its subtree.
  const visit = (n: SyncNode, inChosen: boolean): 'all' | 'some' | 'none' => {
    const children = kids(n)
    const chosenHere = inChosen || want.has(String(n.id))
    const states = children.map((c) => visit(c, chosenHere))
    let state: 'all' | 'some' | 'none'
    if (chosenHere) state = 'all'
    else if (!children.length) state = 'none'
    else state = states.every((s) => s === 'all') ? 'all' : states.some((s) => s !== 'none') ? 'some' : 'none'
    if (state === 'all') checked.push(n.id)
    else if (state === 'some') half.push(n.id)
    return state
  }
  tree.forEach((n) => visit(n, false))
  const order = new Map<string, number>()
  const walk = (nodes: readonly SyncNode[]) => nodes.forEach((n) => (order.set(String(n.id), order.size), walk(kids(n))))
  walk(tree)
  const byTree = (a: MenuId, b: MenuId) => order.get(String(a))! - order.get(String(b))!
  return [...checked.sort(byTree), ...half.sort(byTree)]
}

/** The warnings of a sync form with nothing chosen: menus first, then systems. */
export function syncWarnings(ids: readonly unknown[] | null | undefined, systems: readonly unknown[] | null | undefined): string[] {
  const out: string[] = []
  if (!Array.isArray(ids) || !ids.length) out.push('请先选择要同步的菜单')
  if (!Array.isArray(systems) || !systems.length) out.push('请先选择要同步的平台')
  return out
}

/** The chosen systems, in the order of the list. */
export function chosenSystems(list: readonly SystemEntry[] | null | undefined, chosen: readonly unknown[] | null | undefined): SystemEntry[] {
  const want = new Set((Array.isArray(chosen) ? chosen : []).map(String))
  return (Array.isArray(list) ? list : []).filter((s) => want.has(String(s.systemId)))
}

/** The menu import of a system: its server root, the base path, then the operation. */
export function importUrl(system: SystemEntry): string {
  return String(system.value ?? '').replace(/\/+$/, '') + config.baseUrl + '/admin/base/sys/menu/import'
}

/** One system's answer: taken (code 1000), refused with the server's message, or failed (no reply
 * in time, or a reply that is no envelope) with the reason to show. */
export type SyncOutcome =
  | { system: SystemEntry; kind: 'done' }
  | { system: SystemEntry; kind: 'refused'; message: string }
  | { system: SystemEntry; kind: 'failed'; reason: string }

export type Fetch = (url: string, init: RequestInit) => Promise<Pick<Response, 'json'>>

/** The reasons of a failed sync, as shown beside "同步失败". */
export const SYNC_TIMEOUT = '请求超时'
export const SYNC_NOT_JSON = '返回的不是 JSON'
export const SYNC_NOT_ENVELOPE = '返回的数据无效'
export const SYNC_NO_ANSWER = '无法连接'

/** Sends the exported menus to one system's import and reads its envelope. */
const pageFetch: Fetch = (url, init) => fetch(url, init)

class TimedOut extends Error {}

/** A system that never answers is given up after the client's own time limit, like any request. */
function withinLimit<T>(work: (signal: AbortSignal) => Promise<T>, ms: number): Promise<T> {
  const abort = new AbortController()
  let timer: ReturnType<typeof setTimeout> | undefined
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      abort.abort()
      reject(new TimedOut())
    }, ms)
  })
  return Promise.race([work(abort.signal), late]).finally(() => clearTimeout(timer))
}

const reasonOf = (err: unknown): string => {
  if (err instanceof TimedOut) return SYNC_TIMEOUT
  if (err instanceof SyntaxError) return SYNC_NOT_JSON
  const message = err && typeof err === 'object' && 'message' in err ? String((err as { message: unknown }).message ?? '') : ''
  return message ? `${SYNC_NO_ANSWER}（${message}）` : SYNC_NO_ANSWER
}

export async function importMenus(system: SystemEntry, menus: unknown, key: string, send: Fetch = pageFetch, limitMs = TIMEOUT_MS): Promise<SyncOutcome> {
  let reply: unknown
  try {
    reply = await withinLimit(async (signal) => {
      const res = await send(importUrl(system), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', apiKeys: key },
        body: JSON.stringify({ menus }),
        signal,
      })
      return res.json()
    }, limitMs)
  } catch (err) {
    return { system, kind: 'failed', reason: reasonOf(err) }
  }
  if (!reply || typeof reply !== 'object') return { system, kind: 'failed', reason: SYNC_NOT_ENVELOPE }
  const { code, message } = reply as { code?: unknown; message?: unknown }
  if (code === 1000) return { system, kind: 'done' }
  return { system, kind: 'refused', message: message === undefined || message === null ? '' : String(message) }
}

/** Sends to every chosen system at once; `each` hears every outcome as it comes. */
export function syncTo(systems: readonly SystemEntry[], menus: unknown, key: string, each: (o: SyncOutcome) => void, send: Fetch = pageFetch) {
  return Promise.all(
    systems.map(async (s) => {
      const outcome = await importMenus(s, menus, key, send)
      each(outcome)
      return outcome
    }),
  )
}
