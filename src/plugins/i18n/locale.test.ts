import { afterEach, describe, expect, it, vi } from 'vitest'
import { createConsoleI18n } from './engine'
import { mergeGroups } from '/@/utils/texts'
import { orderGroups } from '/@/registry'
import { textSources } from '/@/bootstrap/texts'
import { storedLocale, switchLocale } from './locale'

const messages = mergeGroups(orderGroups(Object.values(textSources).map((m) => m.default)))

afterEach(() => localStorage.clear())

describe('translation engine', () => {
  it('falls back to "zh-cn", then to the key itself', () => {
    const en = createConsoleI18n('en', messages).global
    expect(en.t('保存成功')).toBe('Save successfully')
    expect(en.t('不在表里的文字')).toBe('不在表里的文字')
    // A locale with no messages of its own shows the simplified-Chinese texts.
    const fr = createConsoleI18n('fr', messages).global
    expect(fr.t('删除')).toBe('删除')
    expect(fr.locale.value).toBe('fr')
  })

  it('fills named placeholders', () => {
    expect(createConsoleI18n('en', messages).global.t('选择 {count}/{limit} 个', { count: 2, limit: 9 })).toBe('Select 2/9')
    expect(createConsoleI18n('zh-tw', messages).global.t('共 {total} 条', { total: 7 })).toBe('共 7 條')
  })
})

describe('stored locale', () => {
  it.each([
    [null, 'zh-cn'],
    ['"en"', 'en'],
    ['"zh-tw"', 'zh-tw'],
    ['en', 'en'], // plain text from an older writer reads as itself
    ['"fr"', 'fr'], // unknown, kept for the request header; texts fall back
    ['""', 'zh-cn'],
    ['42', 'zh-cn'],
    ['{"locale":"en"}', 'zh-cn'],
    ['null', 'zh-cn'],
  ])('%s reads as %s', (stored, expected) => {
    if (stored !== null) localStorage.setItem('locale', stored)
    expect(storedLocale()).toBe(expected)
  })
})

describe('language switch', () => {
  it('stores the choice as JSON text and reloads, even for the current locale', () => {
    const reload = vi.fn()
    switchLocale('en', reload)
    expect(localStorage.getItem('locale')).toBe('"en"')
    expect(storedLocale()).toBe('en')
    switchLocale('en', reload)
    expect(reload).toHaveBeenCalledTimes(2)
  })
})
