import { describe, expect, it } from 'vitest'
import { LOCALE_VALUES, messageGroups, messages, moduleGroups, moduleMessages } from './messages'
import { createConsoleI18n } from './engine'

const placeholders = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort()

describe('message groups', () => {
  // [group, keys per locale, keys no earlier group holds]
  const shape: [string, number, number][] = [
    ['base', 141, 141],
    ['demo', 52, 44],
    ['dict', 14, 4],
    ['helper', 62, 55],
    ['recycle', 12, 9],
    ['task', 32, 24],
    ['space', 18, 13],
    ['user', 18, 1],
    ['crud', 38, 26],
    ['editor-wang', 1, 0],
    ['dev-tools', 12, 8],
    ['editor-preview', 7, 5],
    ['excel', 15, 11],
    ['theme', 14, 14],
    ['view', 13, 4],
    ['upload', 20, 16],
  ]

  it('are merged in the fixed order with their sizes', () => {
    expect(moduleGroups.map((g) => g.name)).toEqual(shape.map((s) => s[0]))
    const seen = new Set<string>()
    for (const [i, group] of moduleGroups.entries()) {
      const keys = group.rows.map((r) => r[0])
      expect(new Set(keys).size, `${group.name} repeats a key`).toBe(keys.length)
      const fresh = keys.filter((k) => !seen.has(k))
      expect([group.name, keys.length, fresh.length]).toEqual(shape[i])
      keys.forEach((k) => seen.add(k))
    }
    expect(moduleGroups.reduce((n, g) => n + g.rows.length, 0)).toBe(469)
    expect(seen.size).toBe(375)
    for (const locale of LOCALE_VALUES) expect(Object.keys(moduleMessages[locale])).toHaveLength(375)
  })

  it('page texts share no key with the module groups', () => {
    const moduleKeys = new Set(moduleGroups.flatMap((g) => g.rows.map((r) => r[0])))
    const pages = messageGroups[messageGroups.length - 1]
    expect(pages.name).toBe('pages')
    const keys = pages.rows.map((r) => r[0])
    expect(keys.filter((k) => moduleKeys.has(k))).toEqual([])
    expect(new Set(keys).size).toBe(keys.length)
  })

  it('every row has both translations and keeps the placeholders of its key', () => {
    for (const group of messageGroups) {
      for (const [key, en, zhTw] of group.rows) {
        expect(key.trim(), group.name).not.toBe('')
        expect(en.trim(), key).not.toBe('')
        expect(zhTw.trim(), key).not.toBe('')
        expect(placeholders(en), key).toEqual(placeholders(key))
        expect(placeholders(zhTw), key).toEqual(placeholders(key))
      }
    }
  })

  it('has 23 keys with placeholders, all named from the fixed set', () => {
    const allowed = ['n', 'name', 'count', 'limit', 'total', 'every', 'year', 'i', 'file', 'error', 'label', 'parentName']
    const withNames = Object.keys(messages['zh-cn']).filter((k) => placeholders(k).length > 0)
    const moduleKeys = new Set(moduleGroups.flatMap((g) => g.rows.map((r) => r[0])))
    expect(withNames.filter((k) => moduleKeys.has(k))).toHaveLength(23)
    for (const k of withNames) for (const p of placeholders(k)) expect(allowed).toContain(p)
  })
})

describe('merged table', () => {
  it('holds the same keys in every locale, and "zh-cn" messages equal their keys', () => {
    const keys = Object.keys(messages['zh-cn']).sort()
    for (const locale of LOCALE_VALUES) expect(Object.keys(messages[locale]).sort()).toEqual(keys)
    for (const key of keys) expect(messages['zh-cn'][key]).toBe(key)
  })

  it.each([
    ['删除', 'Delete', '刪除'],
    ['个人中心', 'Personal Center', '個人中心'],
    ['正在加载资源...', 'Loading resources...', '正在加載資源...'],
    ['选择 {count}/{limit} 个', 'Select {count}/{limit}', '選擇 {count}/{limit} 個'],
    ['上传文件大小不能超过 {n}MB!', 'The uploaded file size cannot exceed {n}MB!', '上傳文件大小不能超過 {n}MB!'],
    ['切换主题', 'Switch Theme', '切換主題'],
    ['关闭', 'Close', '關閉'],
    ['保存成功', 'Save successfully', '保存成功'],
    ['间隔{every}秒执行', 'Execute every {every} seconds', '間隔{every}秒執行'],
  ])('%s reads %s / %s (later groups win)', (key, en, zhTw) => {
    expect(messages.en[key]).toBe(en)
    expect(messages['zh-tw'][key]).toBe(zhTw)
  })

  it('every message renders through the engine exactly, placeholders filled', () => {
    // Catches texts the engine would read as syntax of its own (linked "@:", plural "|", ...).
    for (const locale of LOCALE_VALUES) {
      const { t } = createConsoleI18n(locale).global
      for (const [key, text] of Object.entries(messages[locale])) {
        const values = Object.fromEntries(placeholders(key).map((p) => [p, `<${p}>`]))
        const expected = text.replace(/\{(\w+)\}/g, (_, p) => `<${p}>`)
        expect(t(key, values), `${locale}: ${key}`).toBe(expected)
      }
    }
  })
})
