// Messages of the start-up (no system list yet, say) are shown once the first page is there and
// every style sheet the start-up asked for has loaded. The shell's engine does not lay out a new
// element while a style sheet is still loading: a message shown then is measured with no box
// first and with its box right after, which the engine reports as a resize-observer loop.
import { ElMessage } from 'element-plus'

/** Longest wait for one style sheet; one that failed before we looked sends no more events. */
const SHEET_WAIT_MS = 3000

function pendingSheets(doc: Document): HTMLLinkElement[] {
  return [...doc.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]')].filter((l) => !l.sheet)
}

function loaded(link: HTMLLinkElement): Promise<void> {
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer)
      resolve()
    }
    const timer = setTimeout(done, SHEET_WAIT_MS)
    link.addEventListener('load', done, { once: true })
    link.addEventListener('error', done, { once: true })
  })
}

/** Resolves when no style sheet of the page is loading any more (sheets added meanwhile too). */
export async function stylesSettled(doc: Document = document): Promise<void> {
  const waited = new Set<HTMLLinkElement>()
  for (;;) {
    const pending = pendingSheets(doc).filter((l) => !waited.has(l))
    if (pending.length === 0) return
    pending.forEach((l) => waited.add(l))
    await Promise.all(pending.map(loaded))
  }
}

/** Shows the messages as errors once `ready` has settled and the page's styles have loaded. */
export function showStartMessages(messages: readonly string[], ready: Promise<unknown>): Promise<void> {
  return ready
    .catch(() => {})
    .then(() => stylesSettled())
    .then(() => messages.forEach((m) => ElMessage.error(m)))
}
