import { afterEach, describe, expect, it, vi } from 'vitest'
import { ContextMenu } from '../../lib/context-menu'
import { settle } from '../../test/helpers'

const items = () => Array.from(document.querySelectorAll<HTMLElement>('.cl-context-menu__item'))

describe('context menu', () => {
  afterEach(() => {
    ContextMenu.close()
    document.body.innerHTML = ''
  })

  it('opens sub-lists, calls callbacks with the closing step, ignores disabled entries, and closes on a press outside', async () => {
    const target = document.createElement('div')
    target.className = 'row'
    const cell = document.createElement('span')
    target.appendChild(cell)
    document.body.appendChild(target)
    const picked = vi.fn((close: () => void) => close())
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true })
    Object.defineProperty(event, 'target', { value: cell })
    ContextMenu.open(event, {
      hover: { target: 'row' },
      list: [
        { label: 'off', disabled: true, callback: picked },
        { label: 'hidden', hidden: true },
        { label: 'more', children: [{ label: 'pick', callback: picked }] },
      ],
    })
    await settle()
    expect(event.defaultPrevented).toBe(true)
    expect(target.classList.contains('cl-context-menu__target')).toBe(true)
    expect(items().map((i) => i.textContent)).toEqual(['off', 'more'])
    items()[0].click()
    expect(picked).not.toHaveBeenCalled()
    items()[1].click()
    await settle()
    expect(items().map((i) => i.textContent)).toEqual(['off', 'more', 'pick'])
    items()[2].click()
    await settle()
    expect(picked).toHaveBeenCalledTimes(1)
    expect(document.querySelector('.cl-context-menu')).toBeNull()
    expect(target.classList.contains('cl-context-menu__target')).toBe(false)

    ContextMenu.open(new MouseEvent('contextmenu'), { list: [{ label: 'x' }] })
    await settle()
    document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    await settle()
    expect(document.querySelector('.cl-context-menu')).toBeNull()
  })
})
