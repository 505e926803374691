// Shell bindings, openWindow and the shell store, against a recorded stand-in of the page API.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { Channel, ShellUnavailableError, events, invoke, os, store, updater, windows } from '/#/shell/bindings'
import { PAGE } from '/#/shell/protocol'
import { openWindow } from '/$/base/utils/window'
import { ShellStore, toLoginWindow, toMainWindow } from '/$/base/utils/shell-store'

type Handler = (cmd: string, args: any) => unknown

function installShell(label: string, handler: Handler = () => null) {
  const calls: [string, any][] = []
  const callbacks = new Map<number, (m: any) => void>()
  let next = 1
  const page = window as any
  page[PAGE.bridge] = {
    invoke: async (cmd: string, args: any) => {
      calls.push([cmd, args])
      return handler(cmd, args)
    },
    transformCallback: (fn: (m: any) => void) => {
      callbacks.set(next, fn)
      return next++
    },
    unregisterCallback: (id: number) => void callbacks.delete(id),
    metadata: { currentWindow: { label }, currentWebview: { windowLabel: label, label } },
  }
  return { calls, callbacks, cmds: () => calls.map((c) => c[0]) }
}

const tick = () => new Promise((r) => setTimeout(r, 0))

afterEach(() => {
  delete (window as any)[PAGE.bridge]
  delete (window as any)[PAGE.osInfo]
  vi.restoreAllMocks()
})

describe('outside the shell', () => {
  it('every call rejects with a clear error', async () => {
    const calls = [
      invoke('plugin:store|get'),
      store.load('app_data.json'),
      windows.minimize('main'),
      windows.getAll(),
      updater.check(),
      events.emit('x'),
      events.listen('x', () => {}),
      os.platform(),
    ]
    for (const r of await Promise.allSettled(calls)) {
      expect(r.status).toBe('rejected')
      expect((r as PromiseRejectedResult).reason).toBeInstanceOf(ShellUnavailableError)
    }
    expect(windows.currentLabel()).toBeUndefined()
    expect(() => new Channel()).toThrow(ShellUnavailableError)
  })

  it('openWindow and the store log and carry on', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    await expect(openWindow({ label: 'login' })).resolves.toBeUndefined()
    expect(err.mock.calls[0][0]).toBe('窗口创建失败')
    const s = new ShellStore()
    await expect(s.set('is_login', true)).rejects.toBeInstanceOf(ShellUnavailableError)
    expect(err.mock.calls.some((c) => c[0] === '存储初始化失败:')).toBe(true)
  })
})

describe('bindings', () => {
  it('passes commands, answers and error texts through', async () => {
    const shell = installShell('main', (cmd) => {
      if (cmd === 'bad') throw 'Command bad not allowed by ACL'
      return 42
    })
    await expect(invoke('plugin:x|y', { a: 1 })).resolves.toBe(42)
    await expect(invoke('bad')).rejects.toThrow('Command bad not allowed by ACL')
    expect(shell.calls[0]).toEqual(['plugin:x|y', { a: 1 }])
  })

  it('events: listen registers a callback, unlisten drops it', async () => {
    const shell = installShell('main', (cmd) => (cmd === 'plugin:event|listen' ? 9 : null))
    const seen: any[] = []
    const stop = await events.listen('tray_left', (e) => seen.push(e.payload))
    const [, args] = shell.calls[0]
    expect(args).toMatchObject({ event: 'tray_left', target: { kind: 'Any' } })
    shell.callbacks.get(args.handler)!({ event: 'tray_left', id: 9, payload: { x: 1, y: 2 } })
    expect(seen).toEqual([{ x: 1, y: 2 }])
    await stop()
    expect(shell.calls[1]).toEqual(['plugin:event|unlisten', { event: 'tray_left', eventId: 9 }])
    expect(shell.callbacks.has(args.handler)).toBe(false)
  })

  it('updater download streams progress over a channel', async () => {
    const shell = installShell('main', (cmd, args) => {
      if (cmd === 'plugin:updater|download') {
        const id = Number(String(args.onEvent).replace('__CHANNEL__:', ''))
        shell.callbacks.get(id)!({ event: 'Started', data: { contentLength: 10 } })
        shell.callbacks.get(id)!({ event: 'Finished' })
      }
      return null
    })
    const got: string[] = []
    await updater.download(3, (e) => got.push(e.event))
    expect(got).toEqual(['Started', 'Finished'])
    expect(shell.calls[0][1].onEvent).toMatch(/^__CHANNEL__:\d+$/)
    expect(shell.callbacks.size).toBe(0)
  })

  it('store handle and os info', async () => {
    const shell = installShell('main', (cmd) => (cmd === 'plugin:store|load' ? 5 : cmd === 'plugin:store|get' ? ['v', true] : null))
    const s = await store.load('app_data.json')
    await expect(s.get('k')).resolves.toBe('v')
    expect(shell.calls[1]).toEqual(['plugin:store|get', { rid: 5, key: 'k' }])
    ;(window as any)[PAGE.osInfo] = { eol: '\n', os_type: 'linux', platform: 'linux', family: 'unix', version: '6', arch: 'x86_64', exe_extension: '' }
    await expect(os.platform()).resolves.toBe('linux')
  })
})

describe('openWindow', () => {
  it('same label: nothing is sent', async () => {
    const shell = installShell('login')
    await openWindow({ label: 'login', url: '/login' })
    expect(shell.calls).toEqual([])
  })

  it('creates with the defaults, then closes the replaced window when it exists', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = installShell('login', (cmd) => (cmd === 'plugin:window|get_all_windows' ? ['login', 'main'] : null))
    await openWindow({ closeLabel: 'login' })
    expect(shell.calls[0]).toEqual([
      'plugin:webview|create_webview_window',
      {
        options: {
          title: '', url: '/', fullscreen: false, resizable: true, center: true, width: 1000, height: 800,
          minHeight: 600, minWidth: 800, skipTaskbar: false, decorations: false, titleBarStyle: 'overlay',
          hiddenTitle: true, visible: true, x: 0, y: 0, focus: true, label: 'main',
        },
      },
    ])
    expect(shell.calls.slice(1)).toEqual([
      ['plugin:window|get_all_windows', {}],
      ['plugin:window|close', { label: 'login' }],
    ])
  })

  it('a failed creation closes nothing; a missing window is not closed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    vi.spyOn(console, 'log').mockImplementation(() => {})
    let shell = installShell('main', (cmd) => {
      if (cmd === 'plugin:webview|create_webview_window') throw 'a window labelled login exists'
      return null
    })
    await openWindow({ label: 'login', closeLabel: 'main' })
    expect(shell.cmds()).toEqual(['plugin:webview|create_webview_window'])
    shell = installShell('main', (cmd) => (cmd === 'plugin:window|get_all_windows' ? ['main'] : null))
    await openWindow({ label: 'other', closeLabel: 'gone' })
    expect(shell.cmds()).toEqual(['plugin:webview|create_webview_window', 'plugin:window|get_all_windows'])
  })
})

describe('ShellStore', () => {
  it('loads once, then set and delete each save; a failed load is retried', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    let loads = 0
    const shell = installShell('main', (cmd) => {
      if (cmd === 'plugin:store|load') {
        loads++
        if (loads === 1) throw 'disk full'
        return 7
      }
      return null
    })
    const s = new ShellStore()
    await tick()
    expect(s.store).toBeNull()
    await Promise.all([s.set('is_login', true), s.delete('x')])
    expect(loads).toBe(2)
    expect(shell.calls.slice(2)).toEqual([
      ['plugin:store|set', { rid: 7, key: 'is_login', value: true }],
      ['plugin:store|delete', { rid: 7, key: 'x' }],
      ['plugin:store|save', { rid: 7 }],
      ['plugin:store|save', { rid: 7 }],
    ])
  })

  it('entering the sign-in page in "login" sends only the store commands', async () => {
    const shell = installShell('login', (cmd) => (cmd === 'plugin:store|load' ? 1 : null))
    toLoginWindow(openWindow)
    await tick()
    await tick()
    expect(shell.cmds().filter((c) => !c.startsWith('plugin:store|load'))).toEqual(['plugin:store|delete', 'plugin:store|save'])
  })

  it('after sign-in: to "/", create "main" closing "login", and set the login flag', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = installShell('login', (cmd) =>
      cmd === 'plugin:store|load' ? 2 : cmd === 'plugin:window|get_all_windows' ? ['login', 'main'] : null,
    )
    const push = vi.fn()
    toMainWindow(push, openWindow)
    for (let i = 0; i < 5; i++) await tick()
    expect(push).toHaveBeenCalledWith('/')
    const c = shell.calls
    expect(c.find((x) => x[0] === 'plugin:webview|create_webview_window')![1].options).toMatchObject({ label: 'main', url: '/', width: 1000, height: 800 })
    expect(c.find((x) => x[0] === 'plugin:window|close')![1]).toEqual({ label: 'login' })
    expect(c.find((x) => x[0] === 'plugin:store|set')![1]).toMatchObject({ key: 'is_login', value: true })
    expect(c.filter((x) => x[0] === 'plugin:store|save')).toHaveLength(1)
  })
})
