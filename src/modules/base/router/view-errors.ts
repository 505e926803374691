// When a view file cannot be loaded (a stale build, a dropped connection) one reload usually
// fixes it; a file that can never load must not reload the window over and over.

const FAILED_IMPORT = [
  'Failed to fetch dynamically imported module',
  'Importing a module script failed',
  'error loading dynamically imported module',
]

export function isViewLoadError(message: unknown): boolean {
  return typeof message === 'string' && FAILED_IMPORT.some((m) => message.includes(m))
}

export const RELOAD_MARK = 'base.viewReloadAt'

/** Reload unless a reload for the same reason happened less than `windowMs` ago. */
export function shouldReload(message: unknown, now: number, lastReloadAt: number | undefined, windowMs: number): boolean {
  if (!isViewLoadError(message)) return false
  return lastReloadAt === undefined || !(now - lastReloadAt >= 0 && now - lastReloadAt < windowMs)
}

/** The time of the last such reload, kept across the reload in session storage. */
export function lastReloadAt(): number | undefined {
  try {
    const v = Number(window.sessionStorage.getItem(RELOAD_MARK))
    return Number.isFinite(v) && v > 0 ? v : undefined
  } catch {
    return undefined
  }
}

export function markReload(now: number): void {
  try {
    window.sessionStorage.setItem(RELOAD_MARK, String(now))
  } catch {
    // Without session storage the next failure may reload once more; no loop within one page.
  }
}
