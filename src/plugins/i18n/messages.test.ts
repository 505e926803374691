import { describe, expect, it } from 'vitest'
import { LOCALE_VALUES, type MessageGroup } from '/@/utils/texts'
import { createRegistry, TEXT_ORDER } from '/@/registry'
import { textSources } from '/@/bootstrap/texts'
import { createConsoleI18n } from './engine'

const placeholders = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort()

const registry = createRegistry()
registry.addTexts(Object.values(textSources).map((m) => m.default))
const groups: readonly MessageGroup[] = registry.texts
const messages = registry.messages()

describe('message groups', () => {
  it('each texts.ts names its group after its folder', () => {
    for (const [path, { default: group }] of Object.entries(textSources)) {
      expect(path, group.name).toBe(path.replace(/\/[^/]+\/texts\.ts$/, `/${group.name}/texts.ts`))
    }
  })

  it('merge in the fixed order, the others after it alphabetically', () => {
    const names = groups.map((g) => g.name)
    const fixed = names.filter((n) => TEXT_ORDER.includes(n))
    expect(fixed).toEqual(TEXT_ORDER.filter((n) => fixed.includes(n)))
    const rest = names.slice(fixed.length)
    expect(rest).toEqual([...rest].sort())
    expect(rest.every((n) => !TEXT_ORDER.includes(n))).toBe(true)
  })

  it('every row is complete, once in its group, and keeps the placeholders of its key', () => {
    const allowed = ['n', 'name', 'count', 'limit', 'total', 'every', 'year', 'i', 'file', 'error', 'label', 'parentName']
    for (const group of groups) {
      const keys = group.rows.map((r) => r[0])
      expect(keys.filter((k, i) => keys.indexOf(k) !== i), `${group.name} repeats`).toEqual([])
      for (const [key, en, zhTw] of group.rows) {
        expect(key.trim(), group.name).not.toBe('')
        expect(en.trim(), key).not.toBe('')
        expect(zhTw.trim(), key).not.toBe('')
        expect(placeholders(en), key).toEqual(placeholders(key))
        expect(placeholders(zhTw), key).toEqual(placeholders(key))
        for (const p of placeholders(key)) expect(allowed, key).toContain(p)
      }
    }
  })
})

describe('merged table', () => {
  it('holds every key of every group in every locale, and "zh-cn" messages equal their keys', () => {
    const keys = [...new Set(groups.flatMap((g) => g.rows.map((r) => r[0])))].sort()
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
      const { t } = createConsoleI18n(locale, messages).global
      for (const [key, text] of Object.entries(messages[locale])) {
        const values = Object.fromEntries(placeholders(key).map((p) => [p, `<${p}>`]))
        const expected = text.replace(/\{(\w+)\}/g, (_, p) => `<${p}>`)
        expect(t(key, values), `${locale}: ${key}`).toBe(expected)
      }
    }
  })
})

describe('a text the table lacks', () => {
  it('is shown as it stands with its placeholders filled, in every locale', () => {
    for (const locale of ['zh-cn', 'en', 'zh-tw']) {
      const { global } = createConsoleI18n(locale, { 'zh-cn': {}, 'zh-tw': {}, en: {} })
      expect(global.t('搜索{name}', { name: '状态' })).toBe('搜索状态')
      expect(global.t('服务器数据')).toBe('服务器数据')
    }
  })
})
