// Rich text: the empty document, inserted picture sizes, and the markup the editor would otherwise
// put into the page unchecked.
import { describe, expect, it } from 'vitest'
import { fitSize } from './picture'
import { editorValue, isSafeLink, safeEditorHtml, safeVideoSource } from './safe-html'

describe('rich text', () => {
  it('the empty document goes out as the empty text', () => {
    expect(editorValue('<p><br></p>')).toBe('')
    expect(editorValue('<p>a</p>')).toBe('<p>a</p>')
  })

  it.each([
    [512, 256, 1024, 512],
    [4096, 1024, 1024, 256],
    [1024, 1024, 1024, 1024],
    [300, 900, 341, 1024],
  ])('a %dx%d picture is inserted at %dx%d', (w, h, fw, fh) => {
    expect(fitSize(w, h)).toEqual({ width: fw, height: fh })
  })

  it('stored frames keep only their address and size, and only http(s) frames stay', () => {
    const stored =
      '<p>x</p><div data-w-e-type="video"><iframe src="https://player.test/v/1" width="400" onload="alert(1)" srcdoc="<script>alert(2)</script>"></iframe></div>' +
      '<div data-w-e-type="video"><iframe src="javascript:alert(3)"></iframe></div>'
    const out = safeEditorHtml(stored)
    expect(out).toBe('<p>x</p><div data-w-e-type="video"><iframe src="https://player.test/v/1" width="400"></iframe></div><div data-w-e-type="video"></div>')
    expect(safeEditorHtml('<p onclick="x()">no frames</p>')).toBe('<p onclick="x()">no frames</p>')
  })

  it('the insert-video dialog takes http(s) addresses and cleaned frames only', () => {
    expect(safeVideoSource(' https://cdn.test/a.mp4 ')).toBe('https://cdn.test/a.mp4')
    expect(safeVideoSource('javascript:alert(1)')).toBe('')
    expect(safeVideoSource('<iframe src="https://player.test/1" onload="x()"></iframe>')).toBe('<iframe src="https://player.test/1"></iframe>')
    expect(safeVideoSource('<iframe src="data:text/html,x"></iframe>')).toBe('')
  })

  it.each([
    ['https://a.test', true],
    ['mailto:a@b.test', true],
    ['tel:123', true],
    ['/page', true],
    ['#top', true],
    ['//evil.test/x', false],
    ['javascript:alert(1)', false],
    [' JavaScript:alert(1)', false],
    ['data:text/html,x', false],
  ])('link %s is safe: %s', (url, safe) => {
    expect(isSafeLink(url)).toBe(safe)
  })
})
