// Rich text: the empty document and inserted picture sizes.
import { describe, expect, it } from 'vitest'
import { fitSize } from './picture'
import { editorValue } from './safe-html'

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
})
