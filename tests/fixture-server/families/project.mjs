// The project family: projects with their articles, texts in twelve languages with empty boxes to
// translate, machine translation, publishing (which echoes a text and never runs a command), JSON
// documents and types, domain maps, and the dictionaries these pages read ("language",
// "itemType", "jsonItemType"), seeded as dictionary records.
import { fail, ok } from '../reply.mjs'

export const LANGUAGES = ['zhCN', 'enUS', 'zhTW', 'viVN', 'koKR', 'deDE', 'ruRU', 'jaJP', 'esES', 'frFR', 'idID', 'msMY']

export const LANGUAGE_NAMES = {
  zhCN: '中文', enUS: '英语', zhTW: '中文繁体', viVN: '越南语', koKR: '韩语', deDE: '德语',
  ruRU: '俄语', jaJP: '日语', esES: '西班牙语', frFR: '法语', idID: '印尼语', msMY: '马来语',
}

/** Every permission of the project pages, for `fixture.switches({ perms })`. */
export const PROJECT_PERMS = [
  'project:info:add', 'project:info:update', 'project:info:delete', 'project:info:info', 'project:info:page',
  'project:info:list', 'project:info:listAll', 'project:info:publish',
  'project:article:add', 'project:article:update', 'project:article:delete', 'project:article:info',
  'project:text:textPage', 'project:text:autoTransform', 'project:text:batchUpdate',
  'project:json:page', 'project:json:info', 'project:json:update', 'project:json:delete',
  'project:jsonType:page', 'project:jsonType:info', 'project:jsonType:update', 'project:jsonType:delete',
  'project:jsonType:generateType', 'project:jsonType:publish',
  'project:map:page', 'project:map:info', 'project:map:add', 'project:map:update', 'project:map:delete',
]

const TIME = '2026-01-01 00:00:00'

const DICTIONARIES = {
  language: { name: '项目语言', items: LANGUAGES.map((code) => [LANGUAGE_NAMES[code], code]) },
  itemType: { name: '项目类型', items: [['官网', 'web'], ['应用', 'app'], ['后台', 'admin']] },
  jsonItemType: { name: 'json项目类型', items: [['活动配置', '1'], ['商品配置', '2'], ['帮助配置', '3']] },
}

const texts = (lang) => Object.fromEntries(LANGUAGES.map((code) => [code, lang[code] ?? null]))

function projects() {
  const p = (id, name, type, identifier, supportedLanguages, extra = {}) => ({
    id, name, type, identifier, supportedLanguages, description: `${name}的项目`, cmd: `deploy ${identifier}`,
    createTime: `2026-01-0${id} 00:00:00`, updateTime: TIME, ...extra,
  })
  return [
    p(1, '官网', 'web', 'site', ['zhCN', 'enUS', 'jaJP', 'koKR']),
    p(2, '商城 App', 'app', 'shop', ['zhCN', 'enUS', 'zhTW']),
    p(3, '演示后台', 'admin', 'demo', ['zhCN', 'enUS']),
  ]
}

// Article ids meet project ids on purpose: the two are different tables.
function articles() {
  const a = (id, parentId, name, description, supportedLanguages, content) => ({
    id, parentId, name, description, supportedLanguages, content, createTime: TIME, updateTime: TIME,
  })
  return [
    a(1, 2, 'about_us', '关于我们', ['zhCN'], '<p>关于<strong>我们</strong></p>'),
    a(2, 1, 'privacy', '隐私政策', ['enUS', 'zhCN'], '<p>Privacy</p>'),
    a(3, 1, 'terms', '服务条款', ['zhCN'], '<p>条款</p>'),
  ]
}

function projectTexts() {
  const x = (id, identifier, name, lang, extra = {}) => ({
    id, identifier, name, status: 100, level: 10, editor: null, ...texts(lang), createTime: TIME, updateTime: TIME, ...extra,
  })
  return [
    x(1, 'site', 'home.title', { zhCN: '首页', enUS: 'Home', jaJP: null, koKR: '' }),
    x(2, 'site', 'home.welcome', { zhCN: '欢迎光临', enUS: null, jaJP: 'ようこそ', koKR: '환영' }),
    x(3, 'site', 'menu.about', { zhCN: '关于我们', enUS: '', jaJP: null, koKR: '  ' }),
    x(4, 'site', 'config.banner', { zhCN: '{"show":true}', enUS: '{"show":true}', jaJP: null }, { level: 100 }),
    x(5, 'site', 'footer.copyright', { zhCN: '版权所有', enUS: 'All rights reserved', jaJP: '著作権所有', koKR: null }),
    x(6, 'shop', 'cart.title', { zhCN: '购物车', enUS: 'Cart', zhTW: null }),
    x(7, 'shop', 'cart.empty', { zhCN: '购物车是空的', enUS: null, zhTW: '購物車是空的' }),
  ]
}

function jsonDocuments() {
  const d = (id, nameJson, typeNum, des, supportedLanguages, lists) => ({
    id, nameJson, typeNum, des, editor: null, supportedLanguages, ...texts(lists), createTime: TIME, updateTime: TIME,
  })
  const docs = [
    // English is one item short and Japanese is missing although supported.
    d(1, '活动文案', 1, '首页活动', ['enUS', 'zhCN', 'jaJP'], {
      zhCN: [{ ctn: '开始', key: 'start' }, { ctn: '结束', key: 'end', sort: 2 }, { ctn: '详情', key: 'more' }],
      enUS: [{ ctn: 'Start', key: 'start' }],
    }),
    d(2, '商品文案', 2, '商品页', ['zhCN', 'enUS'], { zhCN: [{ ctn: '价格' }], enUS: [{ ctn: 'Price' }] }),
  ]
  for (let id = 3; id <= 25; id++) {
    docs.push(d(id, `文案${id}`, (id % 3) + 1, `说明${id}`, ['zhCN'], { zhCN: [{ ctn: `内容${id}` }] }))
  }
  return docs
}

function jsonTypes() {
  return [
    { id: 1, label: '活动配置', value: 'activity', cmd: 'publish activity', createTime: TIME, updateTime: TIME },
    { id: 2, label: '商品配置', value: 'goods', cmd: null, createTime: TIME, updateTime: TIME },
  ]
}

function domainMaps() {
  return [
    {
      id: 1, name: '官网', remark: '主站', createTime: '2026-01-02 00:00:00', updateTime: TIME,
      testUrl: '测试::https://test.example.com\n备用::http://test2.example.com',
      releaseUrl: '预发::https://pre.example.com',
      prodUrl: '正式::https://www.example.com::旧\n内网说明\n\n危险::javascript:alert(1)',
    },
    { id: 2, name: '商城', remark: null, createTime: '2026-01-01 00:00:00', updateTime: TIME, testUrl: null, releaseUrl: '', prodUrl: '线上::https://shop.example.com' },
  ]
}

// The dictionary family seeds these dictionaries with a few items; the project pages need every
// language and the types their records name, so the missing items are added to the same types.
function seedDictionaries(records) {
  const types = (records['admin/dict/type'] ??= [])
  const items = (records['admin/dict/info'] ??= [])
  let typeId = types.reduce((m, t) => Math.max(m, Number(t.id) || 0), 100)
  let itemId = items.reduce((m, i) => Math.max(m, Number(i.id) || 0), 1000)
  for (const [key, dict] of Object.entries(DICTIONARIES)) {
    let type = types.find((t) => t.key === key)
    if (!type) types.push((type = { id: ++typeId, name: dict.name, key, createTime: TIME, updateTime: TIME }))
    const mine = items.filter((i) => same(i.typeId, type.id))
    dict.items.forEach(([name, value], i) => {
      if (mine.some((m) => same(m.value, value))) return
      items.push({ id: ++itemId, typeId: type.id, name, value, orderNum: 10 + i, remark: null, parentId: null, createTime: TIME, updateTime: TIME })
    })
  }
}

const empty = (v) => v === undefined || v === null || v === ''
const same = (a, b) => String(a) === String(b)

/** The fields of a text that a page of the given languages shows. */
function textForPage(r, languages) {
  const out = { id: r.id, name: r.name, identifier: r.identifier, status: r.status, level: r.level, editor: r.editor, createTime: r.createTime, updateTime: r.updateTime }
  for (const code of languages) if (LANGUAGES.includes(code)) out[code] = r[code] ?? null
  return out
}

function pageOf(rows, body, forcedSize) {
  const page = Math.max(1, Number(body.page) || 1)
  const size = forcedSize || Math.max(1, Math.min(10000, Number(body.size) || 20))
  return { list: rows.slice((page - 1) * size, page * size), pagination: { page, size, total: rows.length } }
}

function sortBy(rows, order, sort) {
  if (!order || !rows.length || !Object.prototype.hasOwnProperty.call(rows[0], order)) return rows
  const dir = sort === 'desc' ? -1 : 1
  return [...rows].sort((a, b) => (a[order] > b[order] ? dir : a[order] < b[order] ? -dir : 0))
}

/** `count` generated texts of a project in every language, for the benchmark. */
export function manyTexts(identifier, count, { startId = 10000 } = {}) {
  return Array.from({ length: count }, (_, i) => {
    const lang = Object.fromEntries(LANGUAGES.map((code, k) => [code, (i + k) % 7 === 0 ? null : `${code} 文案 ${i} ${'内容 '.repeat((i + k) % 5)}`]))
    return { id: startId + i, identifier, name: `key.${i}`, status: 100, level: 10, editor: null, ...lang, createTime: TIME, updateTime: TIME }
  })
}

export default {
  state: () => ({
    // "ok", "fail", "short" (one element less than sent) or "malformed" (not a list)
    translate: 'ok',
    // What "publish" of a project answers with, when set; else a text naming the project.
    publishReply: undefined,
    // Rows per text page whatever the page asks for (the benchmark's one long page).
    textPageSize: 0,
    // Articles as rows of their own instead of nested under their project.
    articlesAsRows: false,
    published: [],
    typesPublished: [],
  }),

  /** `project`: {translate, publishReply, textPageSize, articlesAsRows}. */
  switch(state, body) {
    const s = body.project
    if (!s || typeof s !== 'object') return
    for (const key of ['translate', 'publishReply', 'textPageSize', 'articlesAsRows']) if (key in s) state[key] = s[key]
  },

  seed(records) {
    records['admin/project/info'] = projects()
    records['admin/project/article'] = articles()
    records['admin/project/text'] = projectTexts()
    records['admin/project/json'] = jsonDocuments()
    records['admin/project/jsonType'] = jsonTypes()
    records['admin/project/map'] = domainMaps()
    seedDictionaries(records)
  },

  operations: {
    'admin/project/info/listAll': ({ body, state, records }) => {
      const list = records['admin/project/info']
      let rows = list.filter((p) => (empty(body.identifier) || same(p.identifier, body.identifier)) && (empty(body.type) || same(p.type, body.type)))
      if (!empty(body.keyWord)) rows = rows.filter((p) => [p.name, p.identifier].some((v) => String(v ?? '').includes(String(body.keyWord))))
      rows = sortBy(rows, body.order, body.sort)
      const page = pageOf(rows, body)
      const articleRows = records['admin/project/article']
      if (state.articlesAsRows) {
        const ids = page.list.map((p) => p.id)
        page.list = [...page.list, ...articleRows.filter((a) => ids.some((id) => same(id, a.parentId)))]
      } else {
        page.list = page.list.map((p) => {
          const children = articleRows.filter((a) => same(a.parentId, p.id))
          return children.length ? { ...p, children } : { ...p }
        })
      }
      return ok(page)
    },

    // Publishing names the project and runs nothing.
    'admin/project/info/publish': ({ query, state }) => {
      state.published.push(query.identifier)
      if (state.publishReply !== undefined) return ok(state.publishReply)
      return ok(`${query.identifier ?? ''} 发布完成`)
    },

    'admin/project/text/textPage': ({ body, state, records }) => {
      const languages = Array.isArray(body.language) ? body.language.filter((c) => LANGUAGES.includes(c)) : ['zhCN']
      let rows = records['admin/project/text'].filter((r) => same(r.identifier, body.identifier))
      if (!empty(body.keyWord)) {
        const word = String(body.keyWord)
        rows = rows.filter((r) => [r.name, ...languages.map((c) => r[c])].some((v) => !empty(v) && String(v).includes(word)))
      }
      const targets = languages.filter((c) => c !== 'zhCN')
      if (body.trans === 'YES') rows = rows.filter((r) => targets.every((c) => !empty(r[c])))
      if (body.trans === 'NO') rows = rows.filter((r) => targets.some((c) => empty(r[c])))
      const page = pageOf(rows, body, Number(state.textPageSize) || 0)
      page.list = page.list.map((r) => textForPage(r, languages))
      return ok(page)
    },

    'admin/project/text/autoTransform': ({ body, state }) => {
      if (state.translate === 'fail') return fail('翻译服务暂不可用')
      if (state.translate === 'malformed') return ok({ result: 'busy' })
      const target = String(body.target ?? '')
      const data = Array.isArray(body.data) ? body.data : []
      const reply = data.map((e) => ({ id: e.id, [target]: `[${target}] ${e.zhCN ?? ''}` }))
      return ok(state.translate === 'short' ? reply.slice(0, -1) : reply)
    },

    'admin/project/text/batchUpdate': ({ body, records }) => {
      const list = Array.isArray(body.list) ? body.list : []
      const stored = records['admin/project/text']
      for (const row of list) {
        const rec = stored.find((r) => same(r.id, row?.id))
        if (!rec) return fail(`文案 ${row?.id} 不存在`)
        const { flag: _flag, ...fields } = row
        Object.assign(rec, fields, { id: rec.id, updateTime: TIME })
      }
      return ok(null)
    },

    'admin/project/jsonType/generateType': ({ records }) => {
      const types = records['admin/project/jsonType']
      const dictType = records['admin/dict/type'].find((t) => t.key === 'jsonItemType')
      const items = records['admin/dict/info'].filter((i) => dictType && same(i.typeId, dictType.id))
      let id = types.reduce((m, t) => Math.max(m, Number(t.id) || 0), 0)
      for (const item of items) {
        if (types.some((t) => t.label === item.name)) continue
        types.push({ id: ++id, label: item.name, value: `type${item.value}`, cmd: null, createTime: TIME, updateTime: TIME })
      }
      return ok(null)
    },

    // Publishing a type records it and runs nothing.
    'admin/project/jsonType/publish': ({ query, state, records }) => {
      if (!records['admin/project/jsonType'].some((t) => same(t.id, query.id))) return fail('类型不存在')
      state.typesPublished.push(query.id)
      return ok(null)
    },
  },
}
