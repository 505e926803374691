import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import AddressList from './index.vue'
import { linkTarget, parseAddressList } from './addresses'

describe('address lists', () => {
  it.each([
    ['two entries, in order', '测试::https://a.example.com\n备用::http://b.example.com', [{ label: '测试', address: 'https://a.example.com' }, { label: '备用', address: 'http://b.example.com' }]],
    ['several "::": the address ends at the second', 'x::https://u.example.com::rest::more', [{ label: 'x', address: 'https://u.example.com' }]],
    ['no "::": the whole line as label, no address', '内网说明', [{ label: '内网说明' }]],
    ['empty lines are items', 'a::http://a.example.com\n\nb', [{ label: 'a', address: 'http://a.example.com' }, { label: '' }, { label: 'b' }]],
    ['nothing is trimmed', ' a :: http://a.example.com ', [{ label: ' a ', address: ' http://a.example.com ' }]],
    ['an empty label or address', '::\nx::', [{ label: '', address: '' }, { label: 'x', address: '' }]],
  ])('%s', (_, text, entries) => {
    expect(parseAddressList(text)).toEqual(entries)
  })

  it.each([undefined, null, ''])('an empty field (%j) has no list', (value) => {
    expect(parseAddressList(value)).toBeNull()
  })

  it.each([
    ['https://a.example.com/x?y=1', true],
    ['http://a.example.com', true],
    ['javascript:alert(1)', false],
    ['JaVaScRiPt:alert(1)', false],
    ['data:text/html,<b>x</b>', false],
    ['file:///etc/passwd', false],
    ['test.example.com', false],
    ['//evil.example.com', false],
    ['/project/map', false],
    ['', false],
    [undefined, false],
  ])('%j is a link target: %s', (address, linked) => {
    expect(linkTarget(address as string | undefined) !== undefined).toBe(linked)
  })

  it('draws safe addresses as links to new windows and everything else as text', () => {
    const stored = '正式::https://www.example.com::旧\n说明\n\n危险::javascript:alert(1)'
    const w = mount(AddressList, { props: { modelValue: stored } })
    const items = w.findAll('li')
    expect(items.map((i) => i.text())).toEqual(['正式', '说明', '', '危险'])
    const links = w.findAll('a')
    expect(links).toHaveLength(1)
    expect(links[0].attributes()).toMatchObject({ href: 'https://www.example.com', target: '_blank', rel: 'noopener noreferrer' })
    expect(w.html()).not.toContain('javascript')
    expect(mount(AddressList, { props: { modelValue: '' } }).find('ul').exists()).toBe(false)
  })
})
