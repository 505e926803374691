// Date ranges of the date picker: whole months for "monthrange" and the quick ranges (weeks run
// from Monday to Sunday).
import dayjs from 'dayjs'

export type QuickType = 'day' | 'week' | 'month' | 'year'

export const QUICK_TYPES: { type: QuickType; label: string }[] = [
  { type: 'day', label: '今日' },
  { type: 'week', label: '本周' },
  { type: 'month', label: '本月' },
  { type: 'year', label: '今年' },
]

/** The start of the first month and the end of the last month of a pair. */
export function wholeMonths(pair: [any, any], format: string): [string, string] {
  return [dayjs(pair[0]).startOf('month').format(format), dayjs(pair[1]).endOf('month').format(format)]
}

/** From the quick range's first day to today, as "YYYY-MM-DD". */
export function quickRange(type: QuickType, now: Date = new Date()): [string, string] {
  const today = dayjs(now).startOf('day')
  let start = today
  if (type === 'week') start = today.subtract((today.day() + 6) % 7, 'day')
  else if (type === 'month') start = today.startOf('month')
  else if (type === 'year') start = today.startOf('year')
  return [start.format('YYYY-MM-DD'), today.format('YYYY-MM-DD')]
}
