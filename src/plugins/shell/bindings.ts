// The console's one way to the desktop shell. Everything here speaks the page API that the shell
// injects as the bridge global of ./protocol; in a plain browser that object is missing and every
// call rejects with a `ShellUnavailableError`, so callers can log and carry on.
import { CHANNEL_PREFIX, PAGE, command } from './protocol'

export interface ShellMetadata {
  currentWindow: { label: string }
  currentWebview: { windowLabel: string; label: string }
}

export interface ShellBridge {
  invoke(cmd: string, args?: Record<string, unknown> | Uint8Array | ArrayBuffer): Promise<unknown>
  transformCallback(fn: (message: any) => void, once?: boolean): number
  unregisterCallback(id: number): void
  metadata: ShellMetadata
}

export interface ShellOsInfo {
  eol: string
  os_type: string
  platform: string
  family: string
  version: string
  arch: string
  exe_extension: string
}

type ShellGlobals = { [PAGE.bridge]?: ShellBridge; [PAGE.osInfo]?: ShellOsInfo }

function globals(): ShellGlobals | undefined {
  return typeof window === 'undefined' ? undefined : (window as unknown as ShellGlobals)
}

/** Raised for every call made outside the shell. */
export class ShellUnavailableError extends Error {
  constructor(command: string) {
    super(`The desktop shell is not available (command "${command}" needs it)`)
    this.name = 'ShellUnavailableError'
  }
}

/** The shell answered with an error text. */
export class ShellCommandError extends Error {
  readonly command: string
  constructor(command: string, reason: unknown) {
    super(typeof reason === 'string' ? reason : reason instanceof Error ? reason.message : JSON.stringify(reason))
    this.name = 'ShellCommandError'
    this.command = command
  }
}

function bridge(): ShellBridge | undefined {
  return globals()?.[PAGE.bridge]
}

export function inShell(): boolean {
  return !!bridge()
}

export async function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> | Uint8Array | ArrayBuffer = {},
): Promise<T> {
  const b = bridge()
  if (!b) throw new ShellUnavailableError(cmd)
  try {
    return (await b.invoke(cmd, args)) as T
  } catch (err) {
    throw new ShellCommandError(cmd, err)
  }
}

// ---- channels ---------------------------------------------------------------------------------

/** A stream of messages from the shell, passed to a command as CHANNEL_PREFIX + its id. */
export class Channel<T = unknown> {
  readonly id: number
  onmessage: (message: T) => void

  constructor(onmessage: (message: T) => void = () => {}) {
    const b = bridge()
    if (!b) throw new ShellUnavailableError('channel')
    this.onmessage = onmessage
    this.id = b.transformCallback((message: T) => this.onmessage(message))
  }

  toString(): string {
    return `${CHANNEL_PREFIX}${this.id}`
  }

  toJSON(): string {
    return this.toString()
  }

  close(): void {
    bridge()?.unregisterCallback(this.id)
  }
}

// ---- events -----------------------------------------------------------------------------------

export type EventTarget =
  | { kind: 'Any' }
  | { kind: 'AnyLabel' | 'Window' | 'Webview' | 'WebviewWindow'; label: string }

export interface ShellEvent<T> {
  event: string
  id: number
  payload: T
}

export type UnlistenFn = () => Promise<void>

export const events = {
  /** Listens for a shell event; resolves with a function that stops listening. */
  async listen<T>(
    event: string,
    handler: (e: ShellEvent<T>) => void,
    target: EventTarget = { kind: 'Any' },
  ): Promise<UnlistenFn> {
    const b = bridge()
    if (!b) throw new ShellUnavailableError(command('event', 'listen'))
    const callbackId = b.transformCallback(handler)
    let eventId: number
    try {
      eventId = await invoke<number>(command('event', 'listen'), { event, target, handler: callbackId })
    } catch (err) {
      b.unregisterCallback(callbackId)
      throw err
    }
    return async () => {
      b.unregisterCallback(callbackId)
      await invoke(command('event', 'unlisten'), { event, eventId })
    }
  },

  async once<T>(event: string, handler: (e: ShellEvent<T>) => void, target?: EventTarget): Promise<UnlistenFn> {
    const stop = await events.listen<T>(
      event,
      (e) => {
        void stop().catch(() => {})
        handler(e)
      },
      target,
    )
    return stop
  },

  async unlisten(event: string, eventId: number): Promise<void> {
    await invoke(command('event', 'unlisten'), { event, eventId })
  },

  async emit(event: string, payload?: unknown): Promise<void> {
    await invoke(command('event', 'emit'), { event, payload })
  },

  async emitTo(target: string | EventTarget, event: string, payload?: unknown): Promise<void> {
    await invoke(command('event', 'emit_to'), { target, event, payload })
  },
}

// ---- key-value store --------------------------------------------------------------------------

export interface StoreLoadOptions {
  autoSave?: number | false
  defaults?: Record<string, unknown>
  createNew?: boolean
}

/** A store file that the shell keeps; every window that loads the same path shares it. */
export class ShellStoreHandle {
  constructor(readonly rid: number) {}

  static async load(path: string, options?: StoreLoadOptions): Promise<ShellStoreHandle> {
    const rid = await invoke<number>(command('store', 'load'), options ? { path, options } : { path })
    return new ShellStoreHandle(rid)
  }

  async get<T = unknown>(key: string): Promise<T | undefined> {
    const [value, exists] = await invoke<[T, boolean]>(command('store', 'get'), { rid: this.rid, key })
    return exists ? value : undefined
  }

  async set(key: string, value: unknown): Promise<void> {
    await invoke(command('store', 'set'), { rid: this.rid, key, value })
  }

  async delete(key: string): Promise<boolean> {
    return invoke<boolean>(command('store', 'delete'), { rid: this.rid, key })
  }

  async has(key: string): Promise<boolean> {
    return invoke<boolean>(command('store', 'has'), { rid: this.rid, key })
  }

  async keys(): Promise<string[]> {
    return invoke<string[]>(command('store', 'keys'), { rid: this.rid })
  }

  async clear(): Promise<void> {
    await invoke(command('store', 'clear'), { rid: this.rid })
  }

  async save(): Promise<void> {
    await invoke(command('store', 'save'), { rid: this.rid })
  }
}

export const store = {
  load: ShellStoreHandle.load,
}

// ---- windows ----------------------------------------------------------------------------------

export interface WebviewWindowOptions {
  label: string
  url: string
  width: number
  height: number
  title?: string
  minWidth?: number
  minHeight?: number
  resizable?: boolean
  decorations?: boolean
  center?: boolean
  focus?: boolean
  visible?: boolean
  fullscreen?: boolean
  skipTaskbar?: boolean
  titleBarStyle?: string
  hiddenTitle?: boolean
  x?: number
  y?: number
}

/** A window command that takes only the window's label and answers nothing. */
function onWindow(name: string): (label: string) => Promise<void> {
  return async (label) => {
    await invoke(command('window', name), { label })
  }
}

export const windows = {
  /** The label of the window this page runs in, or undefined outside the shell. */
  currentLabel(): string | undefined {
    return bridge()?.metadata?.currentWindow?.label
  },
  async create(options: WebviewWindowOptions): Promise<void> {
    await invoke(command('webview', 'create_webview_window'), { options: { ...options } })
  },
  getAll(): Promise<string[]> {
    return invoke<string[]>(command('window', 'get_all_windows'), {})
  },
  close: onWindow('close'),
  hide: onWindow('hide'),
  show: onWindow('show'),
  minimize: onWindow('minimize'),
  unminimize: onWindow('unminimize'),
  toggleMaximize: onWindow('toggle_maximize'),
  isMaximized(label: string): Promise<boolean> {
    return invoke<boolean>(command('window', 'is_maximized'), { label })
  },
  setFocus: onWindow('set_focus'),
  startDragging: onWindow('start_dragging'),
}

// ---- self-update ------------------------------------------------------------------------------

export interface UpdateInfo {
  rid: number
  currentVersion: string
  version: string
  date?: string
  body?: string
  rawJson: Record<string, unknown>
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' }

export const updater = {
  /** Resolves with the listed newer version, or null when there is none. */
  check(options: { target?: string; timeout?: number; headers?: Record<string, string> } = {}): Promise<UpdateInfo | null> {
    return invoke<UpdateInfo | null>(command('updater', 'check'), { ...options })
  },
  async download(rid: number, onEvent: (e: DownloadEvent) => void = () => {}): Promise<void> {
    const channel = new Channel<DownloadEvent>(onEvent)
    try {
      await invoke(command('updater', 'download'), { rid, onEvent: channel.toString() })
    } finally {
      channel.close()
    }
  },
  async downloadAndInstall(rid: number, onEvent: (e: DownloadEvent) => void = () => {}): Promise<void> {
    const channel = new Channel<DownloadEvent>(onEvent)
    try {
      await invoke(command('updater', 'download_and_install'), { rid, onEvent: channel.toString() })
    } finally {
      channel.close()
    }
  },
  async install(rid: number): Promise<void> {
    await invoke(command('updater', 'install'), { rid })
  },
}

// ---- process, opener, os ----------------------------------------------------------------------

export const processes = {
  async exit(code = 0): Promise<void> {
    await invoke(command('process', 'exit'), { code })
  },
  async restart(): Promise<void> {
    await invoke(command('process', 'restart'), {})
  },
}

export const opener = {
  async openUrl(url: string, withApp?: string): Promise<void> {
    await invoke(command('opener', 'open_url'), withApp ? { url, with: withApp } : { url })
  },
}

export const os = {
  /** The operating-system description the shell publishes, or undefined outside the shell. */
  info(): ShellOsInfo | undefined {
    return globals()?.[PAGE.osInfo]
  },
  /** "windows", "linux", "macos", ...; rejects outside the shell. */
  async platform(): Promise<string> {
    const info = os.info()
    if (!info) throw new ShellUnavailableError('os.platform')
    return info.platform
  },
}
