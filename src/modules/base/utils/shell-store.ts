// The shell's store file "app_data.json" as this window sees it: loaded once, on first need.
import { ShellStoreHandle } from '/#/shell/bindings'
import { CONSOLE_WINDOWS, LOGIN_FLAG, STORE_FILE } from '/#/shell/protocol'
import type { OpenWindowOptions } from './window'

export const SHELL_STORE_PATH = STORE_FILE

export class ShellStore {
  store: ShellStoreHandle | null = null
  private loading: Promise<ShellStoreHandle> | null = null

  constructor() {
    // Loaded at once so the first `set` does not wait; a failure is logged and retried later.
    this.ensure().catch(() => {})
  }

  private ensure(): Promise<ShellStoreHandle> {
    if (this.store) return Promise.resolve(this.store)
    if (!this.loading) {
      this.loading = ShellStoreHandle.load(SHELL_STORE_PATH).then(
        (handle) => {
          this.store = handle
          return handle
        },
        (err) => {
          console.error('存储初始化失败:', err)
          this.loading = null
          throw err
        },
      )
    }
    return this.loading
  }

  async set(key: string, value: unknown): Promise<void> {
    const s = await this.ensure()
    await s.set(key, value)
    await s.save()
  }

  async delete(key: string): Promise<void> {
    const s = await this.ensure()
    await s.delete(key)
    await s.save()
  }
}

let instance: ShellStore | null = null

/** This window's store, created on first use (at start-up). */
export function useShellStore(): ShellStore {
  return (instance ??= new ShellStore())
}

/** Leaving for the sign-in page: drop the login flag and move to the window "login". */
export function toLoginWindow(openWindow: (o: OpenWindowOptions) => Promise<void>): void {
  const login = CONSOLE_WINDOWS.login
  useShellStore()
    .delete(LOGIN_FLAG)
    .catch(() => {})
  openWindow({
    label: login.label,
    url: login.route,
    closeLabel: CONSOLE_WINDOWS.main.label,
    width: login.width,
    height: login.height,
    resizable: false,
    minHeight: login.height,
    minWidth: login.width,
  }).catch(() => {})
}

/** After a successful sign-in: go to "/", move to the window "main" and set the login flag. */
export function toMainWindow(push: (path: string) => unknown, openWindow: (o: OpenWindowOptions) => Promise<void>): void {
  Promise.resolve(push('/')).catch(() => {})
  openWindow({ closeLabel: CONSOLE_WINDOWS.login.label }).catch(() => {})
  useShellStore()
    .set(LOGIN_FLAG, true)
    .catch(() => {})
}
