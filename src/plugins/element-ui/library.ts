// The whole widget library: every component and directive registered under its name (pages name
// them in templates and in CRUD descriptions) and its complete style sheet. Loaded once per window,
// on the first route beyond the sign-in page, which draws with the widgets it imports itself.
import type { App } from 'vue'
import sheetUrl from 'element-plus/dist/index.css?url'

let loading: Promise<void> | undefined

/** Puts the sheet in front of every other style sheet: the console's own rules, which override
 * some of the library's at equal weight, must keep coming later. Resolves once it is applied. */
function linkFirst(href: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const link = document.createElement('link')
    link.rel = 'stylesheet'
    link.href = href
    link.onload = () => resolve()
    link.onerror = () => reject(new Error(`style sheet failed to load: ${href}`))
    document.head.insertBefore(link, document.head.querySelector('link[rel="stylesheet"], style'))
  })
}

export function loadWidgetLibrary(app: App): Promise<void> {
  loading ??= Promise.all([
    // Without options: the language was given at installation (config.ts).
    import('element-plus').then(({ default: library }) => void app.use(library)),
    linkFirst(sheetUrl),
  ]).then(
    () => undefined,
    (err) => {
      // A later navigation tries again.
      loading = undefined
      throw err
    },
  )
  return loading
}
