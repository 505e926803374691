import { describe, expect, it } from 'vitest'
import { createRowHeights } from './row-heights'
import { estimateRow, textLines } from './row-estimate'

type Row = { id: number; guess: number }
const rowsOf = (...guesses: number[]): Row[] => guesses.map((guess, id) => ({ id, guess }))

describe('row heights of a windowed table', () => {
  it('places rows by their estimates until they are measured', () => {
    const h = createRowHeights<Row>((r) => r.guess)
    h.reset(rowsOf(100, 50, 200))
    expect([0, 1, 2, 3].map(h.offset)).toEqual([0, 100, 150, 350])
    expect(h.total()).toBe(350)
  })

  it.each([
    ['the view at the top', 0, 120, { start: 0, end: 2 }],
    ['a view inside one row', 160, 170, { start: 2, end: 3 }],
    ['a view that ends on a row edge', 0, 100, { start: 0, end: 1 }],
    ['a view starting above the rows', -500, 50, { start: 0, end: 1 }],
    ['a view past the last row', 1000, 1200, { start: 2, end: 3 }],
    ['an empty view', 50, 50, { start: 0, end: 0 }],
  ])('draws the rows under %s', (_, top, bottom, range) => {
    const h = createRowHeights<Row>((r) => r.guess)
    h.reset(rowsOf(100, 50, 200))
    expect(h.range(top, bottom)).toEqual(range)
  })

  it('finds the row under a point, clamped to the rows there are', () => {
    const h = createRowHeights<Row>((r) => r.guess)
    expect(h.indexAt(10)).toBe(0)
    h.reset(rowsOf(100, 50, 200))
    expect([-5, 0, 99, 100, 149, 150, 349, 5000].map(h.indexAt)).toEqual([0, 0, 0, 1, 1, 2, 2, 2])
  })

  it('counts a measured row at its height and scales the estimates of the rows never drawn', () => {
    const list = rowsOf(100, 100, 100, 100)
    const h = createRowHeights<Row>((r) => r.guess)
    h.reset(list)
    expect(h.measure(list[0], 150)).toBe(true)
    expect(h.measure(list[0], 150.2)).toBe(false)
    // The one measured row came out half as tall again as estimated: so will the others, it is assumed.
    expect(h.total()).toBe(600)
    expect(h.measure(list[1], 50)).toBe(true)
    expect([0, 1, 2, 3, 4].map(h.offset)).toEqual([0, 150, 200, 300, 400])
  })

  it('makes estimates again when rows changed out of view, and forgets everything for a new list', () => {
    const list = rowsOf(100, 100)
    let extra = 0
    const h = createRowHeights<Row>((r) => r.guess + extra)
    h.reset(list)
    h.measure(list[0], 100)
    expect(h.total()).toBe(200)
    extra = 100
    expect(h.total()).toBe(200)
    h.reestimate()
    // The measured row keeps its height; the other one is estimated at 200 and scaled by 100/200.
    expect(h.total()).toBe(200)
    h.reset(rowsOf(10))
    expect(h.total()).toBe(110)
    expect(h.count).toBe(1)
  })

  it('keeps the scale of estimates within bounds', () => {
    const list = rowsOf(100, 100)
    const h = createRowHeights<Row>((r) => r.guess)
    h.reset(list)
    h.measure(list[0], 10000)
    expect(h.offset(2) - h.offset(1)).toBe(400)
  })
})

describe('estimated row heights', () => {
  it.each([
    ['nothing', null, 1],
    ['a short text', 'Home', 1],
    ['line breaks', 'a\nb\n\nc', 4],
    ['Latin text twice the width', 'x'.repeat(80), 2],
    ['Chinese text, each character twice as wide', '字'.repeat(40), 2],
    ['a wrapped line and a short one', `${'x'.repeat(41)}\nend`, 3],
  ])('%s', (_, text, lines) => {
    expect(textLines(text, 300)).toBe(lines)
  })

  it('grows with the chosen languages and never falls below the key column', () => {
    const row = { zhCN: '首页', enUS: 'x'.repeat(200) }
    const one = estimateRow(row, ['zhCN'], { boxTextWidth: 300 })
    const two = estimateRow(row, ['zhCN', 'enUS'], { boxTextWidth: 300 })
    const wide = estimateRow(row, ['zhCN', 'enUS'], { boxTextWidth: 3000 })
    expect(two).toBeGreaterThan(one)
    expect(wide).toBeLessThan(two)
    expect(estimateRow({}, [], { boxTextWidth: 300 })).toBe(one)
  })
})
