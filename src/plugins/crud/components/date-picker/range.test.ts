import { afterEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { useCrud } from '../../lib/inject'
import { fakeService, mountWithCrud, page, settle } from '../../test/helpers'
import { quickRange, wholeMonths } from './range'

describe('date ranges', () => {
  afterEach(() => {
    vi.useRealTimers()
    document.body.innerHTML = ''
  })

  it.each([
    ['day', '2024-06-16', ['2024-06-16', '2024-06-16']],
    ['week', '2024-06-16', ['2024-06-10', '2024-06-16']],
    ['week', '2024-06-10', ['2024-06-10', '2024-06-10']],
    ['month', '2024-06-16', ['2024-06-01', '2024-06-16']],
    ['year', '2024-06-16', ['2024-01-01', '2024-06-16']],
  ] as const)('quick range %s on %s', (type, today, expected) => {
    expect(quickRange(type, new Date(today + 'T15:00:00'))).toEqual(expected)
  })

  it('widens a month range to whole months', () => {
    expect(wholeMonths(['2024-01-15 10:00:00', '2024-02-03 00:00:00'], 'YYYY-MM-DD HH:mm:ss')).toEqual([
      '2024-01-01 00:00:00',
      '2024-02-29 23:59:59',
    ])
  })

  it('a month range with a prop filters with <prop>StartTime and <prop>EndTime from page 1', async () => {
    const service = fakeService()
    const w = mountWithCrud(
      page(() => ({ Crud: useCrud({ service }), v: undefined }), `<cl-crud ref="Crud"><cl-date-picker v-model="v" type="monthrange" prop="pay" /></cl-crud>`),
    )
    ;(w.vm as any).Crud.params.page = 3
    w.findComponent({ name: 'ElDatePicker' }).vm.$emit('update:modelValue', ['2024-03-09 00:00:00', '2024-04-20 00:00:00'])
    await settle()
    expect(service.page).toHaveBeenLastCalledWith({
      page: 1,
      size: 20,
      payStartTime: '2024-03-01 00:00:00',
      payEndTime: '2024-04-30 23:59:59',
    })
    expect((w.vm as any).v).toEqual(['2024-03-01 00:00:00', '2024-04-30 23:59:59'])
    w.unmount()
  })

  it('shows the bound value as it changes from outside: a loaded record, a reset', async () => {
    const w = mountWithCrud(
      page(() => ({ v: ref<string>() }), `<cl-crud><cl-date-picker v-model="v" type="date" value-format="YYYY-MM-DD" :enable-refresh="false" /></cl-crud>`),
    )
    const shown = () => w.findComponent({ name: 'ElDatePicker' }).props('modelValue')
    ;(w.vm as any).v = '2024-05-06'
    await settle()
    expect(shown()).toBe('2024-05-06')
    ;(w.vm as any).v = undefined
    await settle()
    expect(shown() ?? '').toBe('')
    w.unmount()
  })
})

