import { describe, expect, it } from 'vitest'
import { applyPrimaryColor, isHexColor, mixColor, primaryShades } from './color'

describe('mixColor', () => {
  it.each([
    ['#4165d7', '#ffffff', 0.3, '#7a93e3'],
    ['#4165d7', '#ffffff', 0, '#4165d7'],
    ['#4165d7', '#ffffff', 1, '#ffffff'],
    ['#4165d7', '#ffffff', -2, '#4165d7'], // clamped
    ['#4165d7', '#ffffff', 7, '#ffffff'], // clamped
    ['#51C21A', '#FFFFFF', 0.5, '#a8e18d'], // upper-case input, lower-case output
    ['#000000', '#010101', 0.5, '#010101'], // 0.5 rounds up
    ['#363636', '#131313', 0.7, '#1e1e1e'], // 54·0.3 + 19·0.7 = 29.5 exactly: up to 30
    ['#0a0b0c', '#0a0b0c', 0.37, '#0a0b0c'],
  ])('mixColor(%s, %s, %s) = %s', (a, b, w, out) => {
    expect(mixColor(a, b, w)).toBe(out)
  })

  it.each(['#fff', '4165d7', '#4165dz', '', 'rgb(1,2,3)'])('refuses %j instead of producing NaN', (bad) => {
    expect(() => mixColor(bad, '#ffffff', 0.5)).toThrow(RangeError)
    expect(isHexColor(bad)).toBe(false)
  })
})

describe('primary shades', () => {
  const light = ['#5474db', '#6784df', '#7a93e3', '#8da3e7', '#a0b2eb', '#b3c1ef', '#c6d1f3', '#d9e0f7', '#ecf0fb']
  const dark = ['#3c5dc3', '#3855b0', '#334c9c', '#2f4489', '#2a3c75', '#253461', '#212c4e', '#1c233a', '#181b27']

  it('light mode mixes towards white and #131313', () => {
    const vars = primaryShades('#4165d7', false)
    expect(vars['--el-color-primary']).toBe('#4165d7')
    light.forEach((c, i) => expect(vars[`--el-color-primary-light-${i + 1}`]).toBe(c))
    dark.forEach((c, i) => expect(vars[`--el-color-primary-dark-${i + 1}`]).toBe(c))
    expect(Object.keys(vars)).toHaveLength(19)
  })

  it('dark mode swaps the two targets', () => {
    const vars = primaryShades('#4165d7', true)
    dark.forEach((c, i) => expect(vars[`--el-color-primary-light-${i + 1}`]).toBe(c))
    light.forEach((c, i) => expect(vars[`--el-color-primary-dark-${i + 1}`]).toBe(c))
  })

  it('are written to the root element inline style', () => {
    applyPrimaryColor('#4165d7', false)
    const style = document.documentElement.style
    expect(style.getPropertyValue('--el-color-primary')).toBe('#4165d7')
    expect(style.getPropertyValue('--el-color-primary-light-9')).toBe('#ecf0fb')
    applyPrimaryColor('#4165d7', true)
    expect(style.getPropertyValue('--el-color-primary-light-9')).toBe('#181b27')
  })
})
