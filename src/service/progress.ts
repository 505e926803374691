// The progress bar shown while requests run, below the title bar.
import NProgress from 'nprogress'
import 'nprogress/nprogress.css'

NProgress.configure({ showSpinner: true })

export function matchesIgnore(url: string, patterns: string[]): boolean {
  return patterns.some((p) => {
    try {
      return new RegExp(p + '.*').test(url)
    } catch {
      return url.includes(p)
    }
  })
}

export const progress = {
  start: () => NProgress.start(),
  done: () => NProgress.done(),
}
