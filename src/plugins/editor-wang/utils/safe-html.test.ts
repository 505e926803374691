// Cleaning rich text: the attack table (the same one the browser tests load into the editor) leaves
// nothing that runs or loads and keeps the text; what the editor itself writes comes through whole;
// nothing left in it can break out of an attribute when the editor writes it back.
import { describe, expect, it } from 'vitest'
import vectors from '../../../../tests/fixtures/rich-text/vectors.json'
import writeBack from '../../../../tests/fixtures/rich-text/write-back.json'
import { FRAME_SANDBOX, cleanRichText, isSafeImageSource, isSafeLink, safeVideoSource } from './safe-html'

const SHOWN_TAGS = new Set([
  'P', 'BR', 'SPAN', 'DIV', 'FONT', 'STRONG', 'B', 'EM', 'I', 'U', 'S', 'DEL', 'STRIKE', 'SUB', 'SUP', 'CODE', 'PRE',
  'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'BLOCKQUOTE', 'UL', 'OL', 'LI', 'HR',
  'TABLE', 'THEAD', 'TBODY', 'TFOOT', 'TR', 'TH', 'TD', 'COL', 'COLGROUP', 'A', 'IMG', 'VIDEO', 'SOURCE', 'IFRAME', 'INPUT',
])

/** Everything in cleaned text that could run or load something, as readable findings. */
function dangers(html: string): string[] {
  const found: string[] = []
  const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html')
  for (const el of Array.from(doc.body.querySelectorAll('*'))) {
    const tag = el.tagName
    if (!SHOWN_TAGS.has(tag)) found.push(`element ${tag}`)
    if (tag === 'INPUT' && el.getAttribute('type') !== 'checkbox') found.push('form input')
    for (const { name, value } of Array.from(el.attributes)) {
      if (/^on/i.test(name)) found.push(`${tag} handler ${name}`)
      if (['srcdoc', 'formaction', 'action', 'xlink:href'].includes(name)) found.push(`${tag} ${name}`)
      if (/^\s*(javascript|vbscript):/i.test(value.replace(/[\s\u0000-\u001f]/g, ''))) found.push(`${tag} ${name} script address`)
      if (/^\s*data:/i.test(value) && !(tag === 'IMG' && name === 'src' && /^data:image\/(png|jpe?g|gif|webp)/i.test(value))) found.push(`${tag} ${name} data address`)
      if (name === 'style' && /url\(|@import|expression\(/i.test(value)) found.push(`${tag} loading style`)
    }
    if (tag === 'IFRAME' && !/^https?:\/\//i.test(el.getAttribute('src') ?? '')) found.push('frame without http(s) address')
  }
  return found
}

describe('cleaning rich text', () => {
  it.each(vectors.map((v) => [v.name, v] as const))('%s: nothing that runs or loads stays, the text does', (_name, vector) => {
    const out = cleanRichText(vector.html)
    expect(dangers(out)).toEqual([])
    expect(out).not.toMatch(/__ran/)
    expect(new DOMParser().parseFromString(out, 'text/html').body.textContent).toContain(vector.keeps)
  })

  it('the whole table at once is as clean as each vector alone', () => {
    const out = cleanRichText(vectors.map((v) => v.html).join(''))
    expect(dangers(out)).toEqual([])
    expect(out).not.toMatch(/__ran/)
  })

  it('keeps what the editor writes: styles, links, pictures, videos, frames, tables, to-do items', () => {
    const jpeg = 'data:image/jpeg;base64,/9j/4AAQSkZJRg=='
    const written = [
      '<p style="text-align: center; line-height: 1.5;"><span style="color: rgb(225, 60, 57); background-color: rgb(255, 255, 0); font-size: 16px;">红字</span><strong>粗</strong><em>斜</em><u>下划</u><s>删</s><sub>下</sub><sup>上</sup><code>c</code></p>',
      '<h1>标题</h1><blockquote>引用</blockquote><ul><li>一</li></ul><ol><li>二</li></ol><hr>',
      '<p><a href="https://a.test/x" target="_blank">链接</a><a href="mailto:a@b.test">信</a><a href="/page#x">站内</a></p>',
      `<p><img src="${jpeg}" alt="pic" data-href="https://a.test/" style="width: 50%;"><img src="https://img.test/a.png" alt=""></p>`,
      '<div data-w-e-type="video" data-w-e-is-void=""><video poster="https://img.test/p.png" controls="true" width="auto" height="auto"><source src="https://cdn.test/a.mp4" type="video/mp4"></video></div>',
      `<div data-w-e-type="video" data-w-e-is-void=""><iframe src="https://player.test/v/1" width="400" height="300" frameborder="0" allowfullscreen="true" sandbox="${FRAME_SANDBOX}"></iframe></div>`,
      '<table style="width: auto;"><tbody><tr><th colspan="1" rowspan="1" width="auto">表头</th></tr><tr><td colspan="1" rowspan="1" width="auto">格</td></tr></tbody></table>',
      '<div data-w-e-type="todo"><input type="checkbox" disabled="" checked="">待办</div>',
      '<pre><code class="language-javascript">let a = 1</code></pre>',
    ].join('')
    expect(cleanRichText(written)).toBe(written)
  })

  it('frames keep only their address and size and are sandboxed; a frame without an http(s) address goes', () => {
    const stored =
      '<p>x</p><div data-w-e-type="video"><iframe src="https://player.test/v/1" width="400" onload="alert(1)" srcdoc="<script>alert(2)</script>" sandbox="allow-scripts allow-same-origin allow-top-navigation"></iframe></div>' +
      '<div data-w-e-type="video"><iframe src="javascript:alert(3)"></iframe></div>'
    expect(cleanRichText(stored)).toBe(
      `<p>x</p><div data-w-e-type="video"><iframe src="https://player.test/v/1" width="400" sandbox="${FRAME_SANDBOX}"></iframe></div><div data-w-e-type="video"></div>`,
    )
    // Neither reaching the console nor moving the window.
    expect(FRAME_SANDBOX.split(' ')).not.toContain('allow-same-origin')
    expect(FRAME_SANDBOX).not.toMatch(/allow-top-navigation|allow-popups|allow-forms/)
    expect(safeVideoSource('<iframe src="https://player.test/1"></iframe>')).toBe(`<iframe src="https://player.test/1" sandbox="${FRAME_SANDBOX}"></iframe>`)
  })

  it('a picture or video that lost its address goes, a link without one becomes its text', () => {
    expect(cleanRichText('<p>a<img src="javascript:x" alt="p">b</p>')).toBe('<p>ab</p>')
    expect(cleanRichText('<div><video src="data:text/html,x" controls=""></video></div>')).toBe('<div></div>')
    expect(cleanRichText('<video controls=""><source src="javascript:x"></video><p>v</p>')).toBe('<p>v</p>')
    expect(cleanRichText('<p><a href="javascript:x" target="_blank">链<b>接</b></a></p>')).toBe('<p>链<b>接</b></p>')
  })

  it.each([
    [null, ''],
    [undefined, ''],
    [42, ''],
    ['', ''],
    ['plain text', 'plain text'],
  ])('a value that is not markup (%s) cleans to %j', (value, out) => {
    expect(cleanRichText(value)).toBe(out)
  })
})

describe('addresses the editor takes', () => {
  it('the insert-video dialog takes http(s) addresses and cleaned frames only', () => {
    expect(safeVideoSource(' https://cdn.test/a.mp4 ')).toBe('https://cdn.test/a.mp4')
    expect(safeVideoSource('javascript:alert(1)')).toBe('')
    expect(safeVideoSource('<iframe src="https://player.test/1" onload="x()"></iframe>')).toBe(`<iframe src="https://player.test/1" sandbox="${FRAME_SANDBOX}"></iframe>`)
    expect(safeVideoSource('<iframe src="data:text/html,x"></iframe>')).toBe('')
  })

  it.each([
    ['https://a.test', true],
    ['mailto:a@b.test', true],
    ['tel:123', true],
    ['/page', true],
    ['#top', true],
    ['//evil.test/x', false],
    ['/\\evil.test/x', false],
    // The engine drops tabs and line breaks from an address: these are other hosts.
    ['/\t/evil.invalid/x', false],
    ['/\n/evil.invalid/x', false],
    ['/\r\n/evil.invalid/x', false],
    ['\t//evil.invalid/x', false],
    ['/\t\\evil.invalid/x', false],
    ['?x', true],
    ['/%09/evil.invalid/x', true],
    ['/a/b?c#d', true],
    ['javascript:alert(1)', false],
    [' JavaScript:alert(1)', false],
    ['data:text/html,x', false],
  ])('link %s is safe: %s', (url, safe) => {
    expect(isSafeLink(url)).toBe(safe)
  })

  it.each([
    ['https://img.test/a.png', true],
    ['/upload/a.png', true],
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['/\t/evil.invalid/x.png', false],
    ['/\n\\evil.invalid/x.png', false],
    ['data:text/html,<script>', false],
    ['javascript:alert(1)', false],
  ])('picture %s is shown: %s', (src, safe) => {
    expect(isSafeImageSource(src)).toBe(safe)
  })
})

/**
 * Writes cleaned markup back as the editor's reader and writer do: a picture's link read
 * percent-decoded, attribute values joined into the text as they are, without escaping. What comes
 * out is then parsed again, as the server's next reader would.
 */
function writtenBack(html: string): Document {
  const doc = new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html')
  const write = (node: Node): string => {
    if (node.nodeType === Node.TEXT_NODE) return (node.textContent ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    if (!(node instanceof Element)) return ''
    const tag = node.tagName.toLowerCase()
    const read = (a: Attr) => (a.name === 'data-href' ? decodeURIComponent(a.value) : a.value)
    const attributes = Array.from(node.attributes).map((a) => ` ${a.name}="${read(a)}"`).join('')
    return `<${tag}${attributes}>${Array.from(node.childNodes).map(write).join('')}</${tag}>`
  }
  return new DOMParser().parseFromString(`<body>${Array.from(doc.body.childNodes).map(write).join('')}</body>`, 'text/html')
}

describe('what the editor writes back', () => {
  it.each(writeBack.map((r) => [r.name, r] as const))('%s: the value it cannot carry is refused, so writing it back makes no markup', (_name, record) => {
    const cleaned = cleanRichText(record.html)
    const again = writtenBack(cleaned)
    const made = Array.from(again.body.querySelectorAll('*')).filter((el) => Array.from(el.attributes).some((a) => /^on/i.test(a.name)))
    expect(made.map((el) => el.outerHTML)).toEqual([])
    expect(again.body.textContent).toContain(record.keeps)
    // And the text as it was stored, written back unchecked, would have made the handler.
    expect(writtenBack(record.html).body.querySelector('[onerror]')).not.toBeNull()
  })

  it('a picture link is judged as the editor reads it, percent-decoded', () => {
    const png = 'data:image/png;base64,iVBORw0KGgo='
    expect(cleanRichText(`<img src="${png}" data-href="https%3A%2F%2Fa.test%2Fx">`)).toBe(`<img src="${png}" data-href="https%3A%2F%2Fa.test%2Fx">`)
    expect(cleanRichText(`<img src="${png}" data-href="%2F%2Fevil.invalid%2Fx">`)).toBe(`<img src="${png}">`)
    expect(cleanRichText(`<img src="${png}" data-href="%E0%A4%A">`)).toBe(`<img src="${png}">`)
    expect(cleanRichText(`<img src="${png}" data-href="">`)).toBe(`<img src="${png}" data-href="">`)
  })

  it('an address with a tab between its slashes is another host: links lose it, pictures go', () => {
    expect(cleanRichText('<p><a href="/&#9;/evil.invalid/x">站外</a><a href="/&#10;/evil.invalid/x">换行</a></p>')).toBe('<p>站外换行</p>')
    expect(cleanRichText('<p>a<img src="/&#9;/evil.invalid/x.png">b</p>')).toBe('<p>ab</p>')
    expect(cleanRichText('<p><a href="/page&#9;x">站内</a></p>')).toBe('<p><a href="/page\tx">站内</a></p>')
  })

  it('quotes stay allowed where the writer does not join text: a title, a paragraph style', () => {
    const html = '<p style="font-family: &quot;KaiTi&quot;;" title="a &quot;b&quot;">x</p>'
    expect(cleanRichText(html)).toBe(html)
  })
})
