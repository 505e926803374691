// File kinds, names, addresses and progress numbers.
import { describe, expect, it } from 'vitest'
import { addressList, fileDisplayName, fileExtension, fileKind, kindOfType, pathJoin } from './kinds'
import { isHttpUrl, isShowableImage, officeViewerUrl } from './address'
import { parseUploadMode, progressPercent, uploadForm } from './targets'

describe('file kinds and names', () => {
  it.each([
    ['photo.PNG', 'PNG', 'image'],
    ['https://cdn.test/a.png?v=1.2', 'png', 'image'],
    ['https://cdn.test/a.png&x-oss-process=style', 'png', 'image'],
    ['https://cdn.test/a.mp4?a=1&b=2.3', 'mp4', 'video'],
    // Cut at the first "&": what follows it is no part of the kind.
    ['R&D plan.mp4', '', 'file'],
    ['https://cdn.test/dir.v2/readme', '', 'file'],
    ['song.flac', 'flac', 'audio'],
    ['report.docx', 'docx', 'word'],
    ['sheet.xlsx', 'xlsx', 'excel'],
    ['deck.pptx', 'pptx', 'ppt'],
    ['pack.ZIP', 'ZIP', 'rar'],
    ['notes.txt', 'txt', 'file'],
    ['', '', 'file'],
  ])('%s: extension "%s", kind %s', (path, ext, type) => {
    expect(fileExtension(path)).toBe(ext)
    expect(fileKind(path).type).toBe(type)
  })

  it('kind by type falls back to "文件"', () => {
    expect(kindOfType('excel')).toMatchObject({ label: '表格', color: '#53D39C' })
    expect(kindOfType('nope')).toMatchObject({ label: '文件', type: 'file' })
    expect(kindOfType(undefined).type).toBe('file')
  })

  it.each([
    ['0f3a_holiday.photo.jpg', 'holiday.photo'],
    ['https://cdn.test/app%2Fbase%2F0f3a_%E6%8A%A5%E5%91%8A.pdf?sign=1', '报告'],
    ['dir_x/plain.txt', 'plain'],
    ['noext', 'noext'],
    ['a_b_c', 'b_c'],
    // A file's own name keeps "?", "&" and "#"; an address loses its query and fragment.
    ['what?a&b#c.pdf', 'what?a&b#c'],
    ['https://cdn.test/0f3a_a.png?x=1#top', 'a'],
    // Direction overrides and invisible characters are not shown.
    ['\u202Egnp.exe', 'gnp'],
    ['https://cdn.test/0f3a_%E2%80%AEfdp.exe', 'fdp'],
    ['in\u200Bvoice\u2066.txt', 'invoice'],
    ['<img src=x onerror=alert(1)>.png', '<img src=x onerror=alert(1)>'],
  ])('display name of %s is %s', (path, name) => {
    expect(fileDisplayName(path)).toBe(name)
  })

  it('address lists escape commas; joins drop empty parts and edge slashes', () => {
    expect(addressList([{ url: 'https://a.test/x,y.png' }, { url: 'https://a.test/z.png' }])).toEqual(['https://a.test/x%2Cy.png', 'https://a.test/z.png'])
    expect(pathJoin('https://cdn.test/', '/app/base/', 'k.png')).toBe('https://cdn.test/app/base/k.png')
    expect(pathJoin('', 'k.png')).toBe('k.png')
  })
})

describe('addresses the console may open', () => {
  it.each([
    ['https://cdn.test/a.png', true, true],
    ['HTTP://cdn.test/a.png', true, true],
    ['javascript:alert(1)', false, false],
    ['file:///etc/passwd', false, false],
    ['data:text/html,<b>x</b>', false, false],
    ['data:image/png;base64,AAAA', false, true],
    ['blob:http://localhost/1234', false, true],
    ['/relative/a.png', false, true],
    ['//elsewhere.test/a.png', false, false],
    [undefined, false, false],
  ])('%s: http %s, image %s', (address, http, image) => {
    expect(isHttpUrl(address)).toBe(http)
    expect(isShowableImage(address)).toBe(image)
  })

  it('the office viewer gets the decoded address as one encoded query value', () => {
    const viewer = 'https://view.example.test/op/view.aspx'
    expect(officeViewerUrl(viewer, 'https://cdn.test/app%2Fbase%2Fk_a&b.docx?x=1#y')).toBe(
      viewer + '?src=' + encodeURIComponent('https://cdn.test/app/base/k_a&b.docx?x=1#y'),
    )
    expect(officeViewerUrl(viewer + '?lang=en', 'https://cdn.test/a.docx')).toBe(viewer + '?lang=en&src=' + encodeURIComponent('https://cdn.test/a.docx'))
    expect(officeViewerUrl(viewer, 'javascript%3Aalert(1)')).toBeNull()
    expect(officeViewerUrl('javascript:void 0', 'https://cdn.test/a.docx')).toBeNull()
  })
})

describe('upload pieces', () => {
  it.each([
    [0, 100, 0],
    [33, 100, 33],
    [999, 1000, 99],
    [1000, 1000, 100],
    [50, 0, 0],
    [50, undefined, 0],
  ])('%d of %s bytes is %d %%', (loaded, total, percent) => {
    expect(progressPercent(loaded, total)).toBe(percent)
  })

  it('upload modes: local, a cloud type, or refused', () => {
    expect(parseUploadMode({ mode: 'local', type: 'oss' })).toEqual({ mode: 'local' })
    expect(parseUploadMode({ mode: 'cloud', type: 'oss' })).toEqual({ mode: 'cloud', type: 'oss' })
    expect(parseUploadMode({ mode: 'cloud' })).toEqual({ mode: 'cloud', type: '' })
    for (const bad of [null, 'local', [], { mode: '' }, { mode: 3 }]) expect(() => parseUploadMode(bad)).toThrow()
  })

  it('the form starts with "key", ends with "file" and takes each field once', () => {
    const form = uploadForm('k', new Blob(['x']), { key: 'other', policy: 'p', file: 'no', empty: null, n: 3 })
    expect([...form.keys()]).toEqual(['key', 'policy', 'n', 'file'])
    expect(form.get('key')).toBe('k')
  })
})
