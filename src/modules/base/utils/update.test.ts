import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'

const shell = vi.hoisted(() => ({
  inShell: vi.fn(() => true),
  os: { info: vi.fn(() => ({ platform: 'linux' }) as any) },
  updater: { check: vi.fn(), download: vi.fn(), install: vi.fn() },
  processes: { restart: vi.fn() },
}))
vi.mock('../../../plugins/shell/bindings', () => shell)

const ui = vi.hoisted(() => ({
  ElMessageBox: { confirm: vi.fn() },
  ElMessage: { error: vi.fn() },
}))
vi.mock('element-plus', () => ui)

import { checkForUpdate, UPDATE_POLL_MS } from './update'

const UPDATE = { rid: 7, currentVersion: '1.1.8', version: '1.2.0', date: '2026-12-01', body: 'Fixes', rawJson: {} }

function deferred<T>() {
  let resolve!: (v: T) => void
  let reject!: (e: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

// Lets the flow's awaits run without moving the clock.
const settle = () => vi.advanceTimersByTimeAsync(0)

let log: ReturnType<typeof vi.spyOn>
let warn: ReturnType<typeof vi.spyOn>
let error: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  vi.useFakeTimers()
  vi.clearAllMocks()
  shell.inShell.mockReturnValue(true)
  shell.os.info.mockReturnValue({ platform: 'linux' })
  shell.updater.download.mockResolvedValue(undefined)
  shell.updater.install.mockResolvedValue(undefined)
  shell.processes.restart.mockResolvedValue(undefined)
  log = vi.spyOn(console, 'log').mockImplementation(() => {})
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
  error = vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('polling while nothing is listed', () => {
  it('asks with the platform as target and asks again 5 s after each answer, however long it took', async () => {
    const first = deferred<null>()
    shell.updater.check.mockReturnValueOnce(first.promise).mockResolvedValue(null)

    void checkForUpdate()
    expect(shell.updater.check).toHaveBeenCalledTimes(1)
    expect(shell.updater.check).toHaveBeenCalledWith({ target: 'linux' })

    await vi.advanceTimersByTimeAsync(30_000) // a slow host: no second check while the first is out
    expect(shell.updater.check).toHaveBeenCalledTimes(1)

    first.resolve(null)
    await vi.advanceTimersByTimeAsync(UPDATE_POLL_MS - 1)
    expect(shell.updater.check).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(1)
    expect(shell.updater.check).toHaveBeenCalledTimes(2)
    await vi.advanceTimersByTimeAsync(UPDATE_POLL_MS)
    expect(shell.updater.check).toHaveBeenCalledTimes(3)
    expect(shell.updater.download).not.toHaveBeenCalled()
  })

  it('stops for good after a failed check, logs it and resolves', async () => {
    shell.updater.check.mockResolvedValueOnce(null).mockRejectedValueOnce(new Error('host unreachable'))

    await expect(checkForUpdate()).resolves.toBeUndefined()
    await vi.advanceTimersByTimeAsync(UPDATE_POLL_MS)
    expect(shell.updater.check).toHaveBeenCalledTimes(2)

    await vi.advanceTimersByTimeAsync(10 * UPDATE_POLL_MS)
    expect(shell.updater.check).toHaveBeenCalledTimes(2)
    expect(warn).toHaveBeenCalledWith(expect.stringContaining('check failed'), expect.any(Error))
    expect(ui.ElMessageBox.confirm).not.toHaveBeenCalled()
  })

  it('leaves the target to the shell when the os object is missing', async () => {
    shell.os.info.mockReturnValue(undefined)
    shell.updater.check.mockResolvedValue(null)
    await checkForUpdate()
    expect(shell.updater.check).toHaveBeenCalledWith({})
  })

  it('does nothing at all outside the shell', async () => {
    shell.inShell.mockReturnValue(false)
    await checkForUpdate()
    await vi.advanceTimersByTimeAsync(10 * UPDATE_POLL_MS)
    expect(shell.updater.check).not.toHaveBeenCalled()
    expect([log, warn, error].every((spy) => spy.mock.calls.length === 0)).toBe(true)
  })
})

describe('a listed update', () => {
  beforeEach(() => {
    shell.updater.check.mockResolvedValue(UPDATE)
  })

  it('downloads at once, logs the progress (no length counts as 0) and then asks', async () => {
    shell.updater.download.mockImplementation(async (_rid: number, onEvent: (e: any) => void) => {
      expect(ui.ElMessageBox.confirm).not.toHaveBeenCalled()
      onEvent({ event: 'Started', data: {} })
      onEvent({ event: 'Progress', data: { chunkLength: 100 } })
      onEvent({ event: 'Progress', data: { chunkLength: 50 } })
      onEvent({ event: 'Finished' })
    })
    ui.ElMessageBox.confirm.mockReturnValue(new Promise(() => {})) // the operator has not answered

    await checkForUpdate() // resolves without waiting for the answer
    expect(shell.updater.download).toHaveBeenCalledWith(7, expect.any(Function))
    const lines = log.mock.calls.map((c) => c.join(' '))
    expect(lines.some((l) => l.includes('1.2.0') && l.includes('2026-12-01'))).toBe(true)
    expect(lines).toContain('Fixes')
    expect(lines).toEqual(
      expect.arrayContaining([
        '[update] download started, 0 bytes',
        '[update] downloaded 100 of 0 bytes',
        '[update] downloaded 150 of 0 bytes',
        '[update] download finished',
      ]),
    )
    expect(ui.ElMessageBox.confirm).toHaveBeenCalledWith('发现新得版本是否更新?', '版本更新', {
      confirmButtonText: '立即更新',
      cancelButtonText: '稍后更新',
      type: 'success',
    })
    await vi.advanceTimersByTimeAsync(10 * UPDATE_POLL_MS)
    expect(shell.updater.check).toHaveBeenCalledTimes(1)
  })

  it.each(['cancel', 'close'])('"稍后更新" or closing the box (%s) installs nothing and asks no more', async (why) => {
    ui.ElMessageBox.confirm.mockRejectedValue(why)
    await checkForUpdate()
    await vi.advanceTimersByTimeAsync(10 * UPDATE_POLL_MS)
    expect(shell.updater.install).not.toHaveBeenCalled()
    expect(shell.processes.restart).not.toHaveBeenCalled()
    expect(shell.updater.check).toHaveBeenCalledTimes(1)
    expect(ui.ElMessage.error).not.toHaveBeenCalled()
  })

  it('"立即更新" installs the downloaded update, then restarts once the install has answered', async () => {
    const install = deferred<void>()
    shell.updater.install.mockReturnValue(install.promise)
    ui.ElMessageBox.confirm.mockResolvedValue('confirm')

    await checkForUpdate()
    await settle()
    expect(shell.updater.install).toHaveBeenCalledWith(7)
    expect(shell.processes.restart).not.toHaveBeenCalled()

    install.resolve()
    await settle()
    expect(shell.processes.restart).toHaveBeenCalledTimes(1)
    expect(ui.ElMessage.error).not.toHaveBeenCalled()
  })

  it('a failed install is shown to the operator and nothing restarts', async () => {
    ui.ElMessageBox.confirm.mockResolvedValue('confirm')
    shell.updater.install.mockRejectedValue(new Error('signature refused'))

    await checkForUpdate()
    await settle()
    expect(ui.ElMessage.error).toHaveBeenCalledWith(expect.stringContaining('signature refused'))
    expect(shell.processes.restart).not.toHaveBeenCalled()
    expect(shell.updater.check).toHaveBeenCalledTimes(1)
  })

  it('a failed restart after the install is shown to the operator', async () => {
    ui.ElMessageBox.confirm.mockResolvedValue('confirm')
    shell.processes.restart.mockRejectedValue(new Error('cannot start'))

    await checkForUpdate()
    await settle()
    expect(ui.ElMessage.error).toHaveBeenCalledWith(expect.stringContaining('cannot start'))
  })

  it('a failed download logs "update error", asks nothing and checks no more', async () => {
    const cause = new Error('truncated package')
    shell.updater.download.mockRejectedValue(cause)

    await expect(checkForUpdate()).resolves.toBeUndefined()
    await vi.advanceTimersByTimeAsync(10 * UPDATE_POLL_MS)
    expect(error).toHaveBeenCalledWith('update error', cause)
    expect(ui.ElMessageBox.confirm).not.toHaveBeenCalled()
    expect(shell.updater.install).not.toHaveBeenCalled()
    expect(shell.updater.check).toHaveBeenCalledTimes(1)
  })
})
