import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import ElementPlus from 'element-plus'
import { addressList, isSafeImage, isSafeLink } from './safe-url'
import ClLink from './index.vue'
import ClImage from '../image/index.vue'

describe('addresses from server data', () => {
  it.each([
    ['https://a.example/x', true, true],
    ['HTTP://a.example/x', true, true],
    ['mailto:ops@example.com', true, false],
    ['tel:+123', true, false],
    ['javascript:alert(1)', false, false],
    [' javascript:alert(1)', false, false],
    ['data:text/html,<script>1</script>', false, false],
    ['data:image/png;base64,AAAA', false, true],
    ['/uploads/a.png', false, true],
    ['//evil.example/a.png', false, false],
    ['vbscript:x', false, false],
  ])('%s: link %s, picture %s', (address, link, image) => {
    expect(isSafeLink(address)).toBe(link)
    expect(isSafeImage(address)).toBe(image)
  })

  it('splits texts at commas; keeps an inline image whole', () => {
    expect(addressList('a, ,b')).toEqual(['a', 'b'])
    expect(addressList(['x', '', 3 as any])).toEqual(['x'])
    expect(addressList('data:image/png;base64,AA,BB', true)).toEqual(['data:image/png;base64,AA,BB'])
    expect(addressList(null)).toEqual([])
  })
})

describe('ClLink and ClImage', () => {
  it('links only safe addresses; others stay text; the text is the last part of the address', () => {
    const w = mount(ClLink, { props: { modelValue: 'https://a.example/files/report.pdf,javascript:alert(1)' }, global: { plugins: [ElementPlus] } })
    const links = w.findAll('a')
    expect(links).toHaveLength(1)
    expect(links[0].attributes('href')).toBe('https://a.example/files/report.pdf')
    expect(links[0].attributes('rel')).toBe('noopener noreferrer')
    expect(links[0].text()).toBe('report.pdf')
    expect(w.find('.is-text').text()).toBe('javascript:alert(1)')
  })

  it('shows the first picture, previews all, and asks the object store for its size with "&" after a query', () => {
    const w = mount(ClImage, {
      props: { modelValue: 'https://img.example/a.png?v=2,https://img.example/b.png', size: [60, 80], compress: 'oss' },
      global: { plugins: [ElementPlus] },
    })
    const image: any = w.findComponent({ name: 'ElImage' })
    expect(image.props('src')).toBe('https://img.example/a.png?v=2&x-oss-process=image/resize,m_fill,h_60,w_80')
    expect(image.props('previewSrcList')).toEqual(['https://img.example/a.png?v=2', 'https://img.example/b.png'])
    const plain = mount(ClImage, { props: { src: 'https://img.example/a.png', compress: 'oss' }, global: { plugins: [ElementPlus] } })
    expect((plain.findComponent({ name: 'ElImage' }) as any).props('src')).toBe('https://img.example/a.png?x-oss-process=image/resize,m_fill,h_100,w_100')
    const unsafe = mount(ClImage, { props: { src: 'javascript:alert(1)' }, global: { plugins: [ElementPlus] } })
    expect(unsafe.findComponent({ name: 'ElImage' }).exists()).toBe(false)
    expect(unsafe.text()).toBe('javascript:alert(1)')
  })
})
