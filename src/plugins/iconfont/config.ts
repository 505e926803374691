import { defineModuleConfig } from '/@/registry'

export default defineModuleConfig(() => ({
  label: 'Iconfont',
  options: { urls: [] as string[] },
  install(_app, options?: { urls?: string[] }) {
    for (const href of options?.urls ?? []) {
      const link = document.createElement('link')
      link.rel = 'stylesheet'
      link.href = href
      document.head.appendChild(link)
    }
  },
}))
