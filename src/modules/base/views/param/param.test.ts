import { describe, expect, it } from 'vitest'
import ClUpload from '/#/upload/components/upload/index.vue'
import { bindData, decodeFiles, encodeFiles, paramItems, submitData } from './param'

const opened = (record: Record<string, any>) => {
  const form = { ...record }
  bindData(form)
  return form
}

describe('parameter data fields', () => {
  it.each([
    ['text', { dataType: 0, data: 'plain' }, { data_0: 'plain', data_1: '', data_2: [] }],
    ['rich text', { dataType: 1, data: '<p>hi</p>' }, { data_0: '', data_1: '<p>hi</p>', data_2: [] }],
    ['files', { dataType: 2, data: '["https://a.test/x,1.pdf","https://a.test/y.png"]' }, { data_0: '', data_1: '', data_2: ['https://a.test/x,1.pdf', 'https://a.test/y.png'] }],
    ['a new record', { dataType: 0 }, { data_0: '', data_1: '', data_2: [] }],
  ])('an opened %s parameter fills its own field only', (_what, record, fields) => {
    expect(opened(record)).toMatchObject(fields)
  })

  it.each([
    ['the chosen text', { id: 1, dataType: 0, data_0: 'a', data_1: '<b>x</b>', data_2: ['u'] }, { id: 1, dataType: 0, data: 'a' }],
    ['rich text switched to text sends the (empty) text, not the markup', { dataType: 0, data: '<p>old</p>', data_0: '', data_1: '<p>old</p>' }, { dataType: 0, data: '' }],
    ['files as a JSON list', { dataType: 2, data_0: 'typed', data_2: ['https://a.test/1.pdf'] }, { dataType: 2, data: '["https://a.test/1.pdf"]' }],
    ['no files as an empty list', { dataType: 2, data_2: [] }, { dataType: 2, data: '[]' }],
  ])('submits %s', (_what, form, sent) => {
    expect(submitData(form)).toEqual(sent)
  })

  it('reads back exactly what it saved, and older comma-joined values', () => {
    const files = ['https://a.test/a,b.pdf', 'https://a.test/c d.png']
    expect(decodeFiles(encodeFiles(files))).toEqual(files)
    expect(opened({ dataType: 2, data: submitData({ dataType: 2, data_2: files }).data }).data_2).toEqual(files)
    expect(decodeFiles('https://a.test/1.png, https://a.test/2.png')).toEqual(['https://a.test/1.png', 'https://a.test/2.png'])
    expect(decodeFiles('')).toEqual([])
    expect(decodeFiles(null)).toEqual([])
    expect(encodeFiles('https://a.test/one.png')).toBe('["https://a.test/one.png"]')
  })

  it('the file field takes at most the upload\'s default of nine files', () => {
    const field = paramItems().find((i) => i.prop === 'data_2')!
    const given = (field.component as any).props
    expect(given.limit ?? (ClUpload as any).props.limit.default()).toBe(9)
  })
})
