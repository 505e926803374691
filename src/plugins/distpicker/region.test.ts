import { describe, expect, it } from 'vitest'
import { runHooks } from '/#/crud/components/form/value-hooks'
import table from './data/pca-code.json'
import { pcaHook } from './hook'
import { regionLevels, type RegionNode } from './region'

const provinces = table as RegionNode[]
const cities = provinces.flatMap((p) => (p.children ?? []).map((c) => ({ ...c, parent: p.code })))
const counties = cities.flatMap((c) => (c.children ?? []).map((d) => ({ ...d, parent: c.code })))

describe('region table', () => {
  it('holds 31 provinces, 342 prefectures and 3,062 counties with codes under their parents', () => {
    expect([provinces.length, cities.length, counties.length]).toEqual([31, 342, 3062])
    expect(provinces.map((p) => p.code)).toEqual([...provinces.map((p) => p.code)].sort())
    expect([provinces[0]!, provinces.at(-1)!].map((p) => `${p.code} ${p.name}`)).toEqual(['11 北京市', '65 新疆维吾尔自治区'])
    expect(provinces.every((p) => /^\d{2}$/.test(p.code))).toBe(true)
    expect(cities.every((c) => /^\d{4}$/.test(c.code) && c.code.startsWith(c.parent))).toBe(true)
    expect(counties.every((d) => d.code.startsWith(d.parent) && !d.children)).toBe(true)
    const nine = counties.filter((d) => d.code.length === 9)
    expect(nine).toHaveLength(82)
    expect([...new Set(nine.map((d) => d.parent))].sort()).toEqual(['4419', '4420', '4604', '6202'])
    expect(counties.filter((d) => d.code.length === 6)).toHaveLength(2980)
    const named = (code: string) => [...provinces, ...cities, ...counties].find((n) => n.code === code)?.name
    expect(['1101', '110101', '6590', '659011', '441900003'].map(named)).toEqual(['市辖区', '东城区', '自治区直辖县级行政区划', '新星市', '东城街道'])
  })

  it('"pc" drops the third level and leaves the table as it was', () => {
    const pc = regionLevels(provinces, 'pc')
    expect(pc.flatMap((p) => p.children ?? []).some((c) => c.children)).toBe(false)
    expect(pc.flatMap((p) => p.children ?? [])).toHaveLength(342)
    expect(provinces[0].children![0].children!.length).toBeGreaterThan(0)
    expect(regionLevels(provinces, 'pca')).toBe(provinces)
  })
})

describe('form hook "pca"', () => {
  const run = (method: 'bind' | 'submit', form: Record<string, any>) => {
    runHooks({ bind: [pcaHook], submit: [pcaHook] }, method, 'pca', form, new Map())
    return form
  }

  it('shows the stored region and sends the chosen names without its own field', () => {
    expect(run('bind', { province: '北京市', city: '市辖区', district: '' }).pca).toEqual(['北京市', '市辖区'])
    expect(run('submit', { name: 'x', pca: ['北京市', '市辖区', '东城区'] })).toEqual({ name: 'x', province: '北京市', city: '市辖区', district: '东城区' })
  })

  it.each([
    ['cleared', []],
    ['never set', undefined],
    ['null', null],
  ])('a %s picker sends empty province, city and district', (_name, value) => {
    const sent = run('submit', { pca: value })
    expect(sent).toEqual({ province: '', city: '', district: '' })
    expect('pca' in sent).toBe(false)
  })
})
