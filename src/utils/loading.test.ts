import { describe, expect, it, vi } from 'vitest'
import { createLoading } from './loading'

describe('gate', () => {
  it('opens after its promises, also when one fails', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const gate = createLoading()
    let opened = false
    gate.wait().then(() => (opened = true))
    await gate.set([Promise.reject(new Error('x'))])
    await Promise.resolve()
    expect(opened).toBe(true)
    expect(err).toHaveBeenCalledWith('[Loading] Error: ', expect.any(Error))
  })

  it('close hides the preload screen in a task of its own', async () => {
    document.body.innerHTML = '<div id="Loading"></div>'
    createLoading().close()
    expect(document.getElementById('Loading')!.classList.contains('is-hide')).toBe(false)
    await new Promise((r) => setTimeout(r, 0))
    expect(document.getElementById('Loading')!.classList.contains('is-hide')).toBe(true)
  })
})
