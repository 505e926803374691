// The console's configuration record, built once per window when the main script loads.
import type { Locale } from '/@/utils/texts'
import pkg from '../../package.json'
import { storedLocale } from './locale'

export type { Locale }

/** Developer-only controls are hidden in this build. */
export const isDev = false

/** Development proxy table: only the developer-tools panel reads it. */
export const proxy: Record<string, { target: string; changeOrigin: boolean; rewrite: (p: string) => string }> = {
  '/dev/': {
    target: 'http://127.0.0.1:8001',
    changeOrigin: true,
    rewrite: (p) => p.replace(/^\/dev/, ''),
  },
  '/prod/': {
    target: 'https://admin.zorvik.example',
    changeOrigin: true,
    rewrite: (p) => p.replace(/^\/prod/, '/zorvik'),
  },
}
export const proxyCurrent = 'dev'

export const version: string = pkg.version

/** A menu of the configuration's own list (nested through `children`); empty in this console. */
export interface ConfigMenu {
  id?: number
  parentId?: number
  name: string
  type: number
  children?: ConfigMenu[]
  [field: string]: unknown
}

export interface ConsoleConfig {
  app: {
    name: string
    menu: { isGroup: boolean; list: ConfigMenu[] }
    router: { mode: string; transition: string }
  }
  // The stored choice as it is: an unknown one still travels in the "language" header.
  i18n: { locale: string; languages: { label: string; value: Locale }[] }
  ignore: { NProgress: string[]; token: string[] }
  baseUrl: string
}

export function createConfig(): ConsoleConfig {
  return {
    app: {
      name: 'zorvik',
      menu: { isGroup: false, list: [] },
      router: { mode: 'history', transition: 'slide' },
    },
    i18n: {
      locale: storedLocale(),
      languages: [
        { label: '中文', value: 'zh-cn' },
        { label: '繁体中文', value: 'zh-tw' },
        { label: 'English', value: 'en' },
      ],
    },
    ignore: {
      // Only the development server's own endpoints match this one.
      NProgress: ['/__vite_ping'],
      token: [],
    },
    baseUrl: '/zorvik',
  }
}

export const config: ConsoleConfig = createConfig()
