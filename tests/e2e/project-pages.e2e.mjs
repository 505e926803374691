// The domain maps, the JSON documents and the JSON types as an operator uses them.
import assert from 'node:assert/strict'
import { crudRows, fillForm, messageShown, openForm, openSignedIn, submitForm, waitFor } from './lib/harness.mjs'
import { PROJECT_PERMS } from '../fixture-server/families/project.mjs'

const MAP = 'admin/project/map'
const JSON_DOC = 'admin/project/json'
const JSON_TYPE = 'admin/project/jsonType'

async function open(ctx, path, ready) {
  await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
  const opened = await openSignedIn(ctx, path)
  await opened.page.waitForSelector(ready)
  return opened
}

async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

const row = (page, text) => page.locator('.cl-crud .el-table__row', { has: page.locator(`td .cell:text-is("${text}")`) })

export const tests = [
  {
    name: 'domain maps: adds a map with three addresses; safe ones become links that open, the rest stays text',
    async run(ctx) {
      const { page } = await open(ctx, '/project/map', '.cl-crud .el-table__row')
      const target = `${ctx.fixture.url}/__fixture/state`
      const prod = `状态::${target}::旧\n备用::https://b.example.com\n脚本::javascript:alert(1)`
      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '支付', 正式地址: prod, 备注: '三个地址' })
      const added = await submitForm(dialog, { fixture: ctx.fixture, op: `${MAP}/add` })
      assert.equal(added.body.prodUrl, prod)
      const item = row(page, '支付').locator('.project-address-list__item')
      await waitFor(async () => (await item.count()) === 3, { what: 'three addresses' })
      assert.deepEqual((await item.allTextContents()).map((s) => s.trim()), ['状态', '备用', '脚本'])
      const links = row(page, '支付').locator('a')
      assert.equal(await links.count(), 2)
      assert.deepEqual(
        await links.first().evaluate((a) => [a.getAttribute('href'), a.target, a.rel]),
        [target, '_blank', 'noopener noreferrer'],
      )
      const [opened] = await Promise.all([page.context().waitForEvent('page'), links.first().click()])
      await opened.waitForLoadState()
      assert.equal(opened.url(), target)
      // The stored text is kept as typed.
      assert.equal((await ctx.fixture.records(MAP)).find((m) => m.name === '支付').prodUrl, prod)
      // An empty field is an empty cell.
      assert.equal(await row(page, '商城').locator('td').nth(2).locator('ul').count(), 0)
    },
  },
  {
    name: 'JSON documents: choosing a type keeps the page number',
    async run(ctx) {
      const { page } = await open(ctx, '/project/json', '.cl-crud .el-table__row')
      await page.locator('.cl-pagination .el-pager li:text-is("2")').click()
      await waitFor(async () => (await crudRows(page)).length === 5, { what: 'page 2' })
      const filtered = await requestOf(ctx.fixture, `${JSON_DOC}/page`, async () => {
        await page.locator('.cl-crud .cl-filter .el-select').click()
        await page.locator('.el-select-dropdown:visible .el-select-dropdown__item:has-text("活动配置")').click()
      })
      assert.equal(filtered.body.page, 2)
      assert.equal(filtered.body.typeNum, '1')
    },
  },
  {
    name: 'JSON documents: a document is edited in two languages, saved whole, and a failed save keeps the edits',
    async run(ctx) {
      const { page: doc } = await open(ctx, '/project/json/1', '.json-detail__card')
      assert.equal((await doc.locator('.json-detail__title').textContent()), '活动文案 (首页活动) ')
      assert.equal(await doc.locator('.json-detail__card').count(), 3)
      const codes = await doc.locator('.json-detail__card').first().locator('.json-detail__code').allTextContents()
      assert.deepEqual(codes, ['zhCN:', 'enUS:', 'jaJP:'])
      const field = (card, line) => doc.locator('.json-detail__card').nth(card).locator('.json-detail__line').nth(line).locator('textarea')
      assert.equal(await field(0, 1).inputValue(), 'Start')
      assert.equal(await field(1, 1).inputValue(), '')
      await field(1, 0).fill('结束了')
      await field(2, 2).fill('詳細')

      const saved = await requestOf(ctx.fixture, `${JSON_DOC}/update`, () => doc.locator('.json-detail__header button:has-text("修改")').click())
      assert.deepEqual(saved.body.supportedLanguages, ['zhCN', 'enUS', 'jaJP'])
      assert.deepEqual(saved.body.zhCN, [{ ctn: '开始', key: 'start' }, { ctn: '结束了', key: 'end', sort: 2 }, { ctn: '详情', key: 'more' }])
      assert.deepEqual(saved.body.enUS, [{ ctn: 'Start', key: 'start' }])
      assert.deepEqual(saved.body.jaJP, [{ ctn: '' }, { ctn: '' }, { ctn: '詳細' }])
      await messageShown(doc, '修改成功')
      const reload = await ctx.fixture.request(`${JSON_DOC}/info`, { after: saved.time })
      assert.equal(reload.query.id, '1')
      await waitFor(async () => (await field(2, 2).inputValue()) === '詳細', { what: 'the reloaded document' })

      await ctx.fixture.switches({ fail: { [`${JSON_DOC}/update`]: { code: 1001, message: '不行' } } })
      await field(0, 0).fill('开始吧')
      await doc.locator('.json-detail__header button:has-text("修改")').click()
      await messageShown(doc, '修改失败')
      assert.equal(await field(0, 0).inputValue(), '开始吧')
    },
  },
  {
    name: 'JSON documents: a document without languages (null) is saved with null, the rest as it came',
    async run(ctx) {
      const stored = {
        id: 40, nameJson: '无语言', typeNum: 1, des: '旧数据', editor: null, supportedLanguages: null,
        zhCN: [{ ctn: '一', key: 'one' }], enUS: null, createTime: '2024-01-01 00:00:00', updateTime: '2024-01-01 00:00:00',
      }
      await ctx.fixture.setRecords({ [JSON_DOC]: [stored] })
      const { page: doc } = await open(ctx, '/project/json/40', '.json-detail__card')
      const saved = await requestOf(ctx.fixture, `${JSON_DOC}/update`, () => doc.locator('.json-detail__header button:has-text("修改")').click())
      assert.deepEqual(saved.body, stored)
      await messageShown(doc, '修改成功')
    },
  },
  {
    name: 'JSON types: generates the types, publishes one (never twice at once) and edits its command',
    async run(ctx) {
      const { page } = await open(ctx, '/project/jsonType', '.cl-crud .el-table__row')
      assert.equal(await page.locator('.cl-crud button:has-text("新增")').count(), 0)
      const generated = await requestOf(ctx.fixture, `${JSON_TYPE}/generateType`, () => page.locator('.cl-crud button:has-text("动态生成")').click())
      assert.ok(generated)
      await messageShown(page, '生成成功')
      await waitFor(async () => (await crudRows(page)).length === 5, { what: 'the generated types' })

      await ctx.fixture.switches({ latency: { [`${JSON_TYPE}/publish`]: 5000 } })
      const publish = row(page, '活动配置').locator('button:has-text("发布")')
      const after = Date.now()
      await publish.click()
      await waitFor(async () => (await row(page, '商品配置').locator('button:has-text("发布中...")').count()) === 1, { what: '"发布中..." on every row' })
      assert.ok(await row(page, '活动配置').locator('button:has-text("发布中...")').isDisabled())
      await row(page, '活动配置').locator('button:has-text("发布中...")').click({ force: true })
      await messageShown(page, '发布成功')
      const sent = await ctx.fixture.requests(`${JSON_TYPE}/publish`, { after })
      assert.deepEqual(sent.map((r) => r.query), [{ id: '1' }])
      await waitFor(async () => (await row(page, '活动配置').locator('button').filter({ hasText: /^发布$/ }).count()) === 1, { what: '"发布" again' })

      const dialog = await openForm(page, '编辑', { scope: `.cl-crud .el-table__row:has(td .cell:text-is("商品配置"))` })
      await fillForm(dialog, { 发布命令: 'publish goods' })
      const updated = await submitForm(dialog, { fixture: ctx.fixture, op: `${JSON_TYPE}/update` })
      assert.equal(updated.body.cmd, 'publish goods')
      assert.equal(updated.body.id, 2)
    },
  },
]
