import { afterEach, describe, expect, it, vi } from 'vitest'
import { ElMessage } from 'element-plus'
import { showStartMessages, stylesSettled } from './start-messages'

/** A style sheet link that is still loading (no `sheet` until it says so). */
function loadingSheet(): HTMLLinkElement {
  const link = document.createElement('link')
  link.rel = 'stylesheet'
  document.head.appendChild(link)
  return link
}

describe('start-up messages', () => {
  afterEach(() => {
    document.head.innerHTML = ''
    vi.restoreAllMocks()
    vi.useRealTimers()
  })

  it('wait for the first page and for every loading style sheet, one added meanwhile too', async () => {
    const error = vi.spyOn(ElMessage, 'error').mockImplementation(() => ({ close() {} }) as any)
    const first = loadingSheet()
    let ready!: () => void
    const shown = showStartMessages(['系统配置加载失败'], new Promise<void>((r) => (ready = r)))
    ready()
    await Promise.resolve()
    const later = loadingSheet()
    first.dispatchEvent(new Event('load'))
    await new Promise((r) => setTimeout(r, 0))
    expect(error).not.toHaveBeenCalled()
    later.dispatchEvent(new Event('error'))
    await shown
    expect(error).toHaveBeenCalledWith('系统配置加载失败')
  })

  it('a first page that fails still shows them; a sheet that never answers holds them a while only', async () => {
    vi.useFakeTimers()
    loadingSheet()
    const settled = vi.fn()
    void stylesSettled().then(settled)
    await vi.advanceTimersByTimeAsync(2900)
    expect(settled).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(200)
    expect(settled).toHaveBeenCalled()

    const error = vi.spyOn(ElMessage, 'error').mockImplementation(() => ({ close() {} }) as any)
    document.head.innerHTML = ''
    await showStartMessages(['x'], Promise.reject(new Error('no page')))
    expect(error).toHaveBeenCalledWith('x')
  })
})
