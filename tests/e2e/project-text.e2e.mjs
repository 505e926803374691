// The project text page as an operator uses it: opened from the project list, filtered, with
// languages chosen, one language machine-translated and the changed rows saved in one batch.
import assert from 'node:assert/strict'
import { crudRows, messageShown, openSignedIn, search, waitFor } from './lib/harness.mjs'
import { PROJECT_PERMS, manyTexts } from '../fixture-server/families/project.mjs'

const TEXT = 'admin/project/text'

/** A signed-in operator without a project in the name, who may do everything on these pages. */
async function openTexts(ctx, path = '/project/text/1?processName=官网', { storage = {} } = {}) {
  await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
  const opened = await openSignedIn(ctx, path, { storage })
  await opened.page.waitForSelector('.project-text .el-table__row')
  return opened
}

const chosenEnglish = { __language__: [{ value: 'zhCN', label: '中文简体', disabled: true }, { value: 'enUS', label: '英语' }] }

const row = (page, name) => page.locator('.project-text .el-table__row', { has: page.locator(`.project-text-key__name:text-is("${name}")`) })
const box = (page, name, code) => row(page, name).locator(`textarea[data-code="${code}"]`)
const button = (page, text) => page.locator(`.project-text__toolbar button:has-text("${text}")`)
const names = async (page) => {
  await crudRows(page)
  return (await page.locator('.project-text .project-text-key__name').allTextContents()).map((s) => s.trim())
}

async function choose(page, select, option) {
  await select.click()
  await page.locator(`.el-select-dropdown:visible .el-select-dropdown__item:has-text("${option}")`).click()
}

/** Picks `option` in the row's status (0) or priority (1) select. */
async function pickKey(page, name, which, option) {
  const select = row(page, name).locator('.project-lazy-select').nth(which)
  await select.hover()
  await waitFor(async () => !(await select.evaluate((el) => el.classList.contains('is-standin'))), { what: 'the select to wake' })
  await choose(page, select, option)
}

/** Waits until no message is on screen (the console shows at most three at once). */
const noMessages = (page) => waitFor(async () => (await page.locator('.el-message').count()) === 0, { what: 'the messages to leave' })

async function requestOf(fixture, op, action) {
  const after = Date.now()
  await action()
  return fixture.request(op, { after })
}

// A page of many texts: the table draws only the rows near its view.
const MANY = 300
const WRAP = '.project-text .el-table__body-wrapper .el-scrollbar__wrap'

/** The texts page of the project "site" holding `MANY` generated texts on one page. */
async function openMany(ctx, storage, texts = manyTexts('site', MANY)) {
  await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS, project: { textPageSize: MANY } })
  await ctx.fixture.setRecords({ [TEXT]: texts })
  const opened = await openSignedIn(ctx, '/project/text/1?processName=官网', { storage })
  await opened.page.waitForSelector(`.project-text .cl-table[data-texts="${MANY}"] textarea`)
  return opened
}

const drawnNames = (page) => page.locator('.project-text .project-text-key__name').allTextContents().then((l) => l.map((s) => s.trim()))

/** Scrolls the table until the text `name` ("key.<n>") is drawn with its top in the view. */
function scrollTo(page, name) {
  const step = () =>
    page.evaluate(
      ({ wrapSelector, name }) => {
        const wrap = document.querySelector(wrapSelector)
        const keyOf = (tr) => tr.querySelector('.project-text-key__name').textContent.trim()
        const rows = [...wrap.querySelectorAll('tr.el-table__row')]
        const row = rows.find((tr) => keyOf(tr) === name)
        if (row) {
          const top = row.getBoundingClientRect().top - wrap.getBoundingClientRect().top
          if (top >= 0 && top < wrap.clientHeight - 20) return true
          wrap.scrollTop += top
          return false
        }
        if (!rows.length) return false
        // Not drawn: move by the rows between the first drawn text and the one wanted.
        const index = (key) => Number(key.split('.')[1])
        const perRow = wrap.scrollHeight / Number(wrap.closest('.cl-table').dataset.texts)
        wrap.scrollTop += (index(name) - index(keyOf(rows[0]))) * perRow
        return false
      },
      { wrapSelector: WRAP, name },
    )
  return waitFor(step, { what: `the text ${name} in view` })
}

/** Scrolls to the end of the table: the last text is drawn and ends where the scrolling ends. */
function scrollToEnd(page, last) {
  return waitFor(
    () =>
      page.evaluate(
        ({ wrapSelector, last }) => {
          const wrap = document.querySelector(wrapSelector)
          wrap.scrollTop = wrap.scrollHeight
          const rows = [...wrap.querySelectorAll('tr.el-table__row')]
          const row = rows[rows.length - 1]
          if (row?.querySelector('.project-text-key__name').textContent.trim() !== last) return false
          return Math.abs(row.getBoundingClientRect().bottom - wrap.getBoundingClientRect().bottom) < 2
        },
        { wrapSelector: WRAP, last },
      ),
    { what: `the text ${last} at the end of the table` },
  )
}

export const tests = [
  {
    name: 'project texts: opened from the project list under the project name, filtered, searched, languages chosen and kept',
    async run(ctx) {
      await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
      const { page } = await openSignedIn(ctx, '/project/info')
      await page.waitForSelector('.el-table__row')
      const first = await requestOf(ctx.fixture, `${TEXT}/textPage`, () =>
        page.locator('.el-table__row', { has: page.locator('td .cell:text-is("官网")') }).locator('button:has-text("详情")').click(),
      )
      assert.deepEqual({ ...first.body }, { page: 1, size: 20, identifier: 'site', language: ['zhCN'] })
      await page.waitForSelector('.project-text .el-table__row')
      assert.match(page.url(), /\/project\/text\/1\?processName=/)
      assert.equal((await page.locator('.app-process__tab.is-active').textContent()).trim(), '官网')
      assert.deepEqual(await names(page), ['home.title', 'home.welcome', 'menu.about', 'config.banner', 'footer.copyright'])
      assert.equal(await page.locator('.project-text textarea').count(), 5)

      // Languages: the offered ones are the project's, simplified Chinese fixed first.
      await page.locator('.project-text__languages').click()
      await page.locator('.el-select-dropdown:visible .el-select-dropdown__item').first().waitFor()
      const offered = (await page.locator('.el-select-dropdown:visible .el-select-dropdown__item').allTextContents()).map((s) => s.trim())
      assert.deepEqual(offered, ['中文简体', '英语', '日语', '韩语'])
      assert.ok(await page.locator('.el-select-dropdown:visible .el-select-dropdown__item.is-disabled:has-text("中文简体")').isVisible())
      const withEnglish = await requestOf(ctx.fixture, `${TEXT}/textPage`, () =>
        page.click('.el-select-dropdown:visible .el-select-dropdown__item:has-text("英语")'),
      )
      assert.deepEqual(withEnglish.body.language, ['zhCN', 'enUS'])
      assert.equal(withEnglish.body.identifier, 'site')
      await waitFor(async () => (await page.locator('.project-text textarea[data-code="enUS"]').count()) === 5, { what: 'English boxes' })
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('__language__')))
      assert.deepEqual(stored, [{ value: 'zhCN', label: '中文简体', disabled: true }, { value: 'enUS', label: '英语' }])
      assert.equal(await box(page, 'home.title', 'enUS').inputValue(), 'Home')
      await page.keyboard.press('Escape')

      // The translation filter reloads from page 1 with "trans"; clearing it drops it.
      const untranslated = await requestOf(ctx.fixture, `${TEXT}/textPage`, () =>
        choose(page, page.locator('.project-text__toolbar .cl-filter .el-select'), '未翻译'),
      )
      assert.equal(untranslated.body.trans, 'NO')
      assert.equal(untranslated.body.page, 1)
      assert.deepEqual(untranslated.body.language, ['zhCN', 'enUS'])
      await waitFor(async () => (await names(page)).join() === 'home.welcome,menu.about', { what: 'the untranslated texts' })

      const searched = await search(page, 'welcome', { fixture: ctx.fixture, op: `${TEXT}/textPage` })
      assert.equal(searched.body.keyWord, 'welcome')
      assert.equal(searched.body.trans, 'NO')
      await waitFor(async () => (await names(page)).join() === 'home.welcome', { what: 'the searched text' })

    },
  },
  {
    name: 'project texts: a project whose name has a blank opens under that name with the kept languages it supports',
    async run(ctx) {
      await ctx.fixture.switches({ person: { name: 'admin' }, perms: PROJECT_PERMS })
      const kept = [...chosenEnglish.__language__, { value: 'koKR', label: '韩语' }]
      const { page } = await openSignedIn(ctx, '/project/info', { storage: { __language__: kept } })
      await page.waitForSelector('.el-table__row')
      const other = await requestOf(ctx.fixture, `${TEXT}/textPage`, () =>
        page.locator('.el-table__row', { has: page.locator('td .cell:text-is("商城 App")') }).locator('button:has-text("详情")').click(),
      )
      assert.deepEqual({ identifier: other.body.identifier, language: other.body.language }, { identifier: 'shop', language: ['zhCN', 'enUS'] })
      await waitFor(async () => (await page.locator('.app-process__tab.is-active').textContent()).trim() === '商城 App', { what: 'the tab "商城 App"' })
      await waitFor(async () => (await names(page)).join() === 'cart.title,cart.empty', { what: "the shop's texts" })
      assert.equal(await box(page, 'cart.empty', 'enUS').inputValue(), '')
    },
  },
  {
    name: 'project texts: translates the empty English boxes only, behind a gate, then saves the edited rows in one batch',
    async run(ctx) {
      await ctx.fixture.switches({ latency: { [`${TEXT}/autoTransform`]: 800 } })
      const { page } = await openTexts(ctx, undefined, { storage: chosenEnglish })
      assert.ok(await button(page, '修改').isDisabled())

      const after = Date.now()
      await button(page, '自动翻译').click()
      await waitFor(() => button(page, '自动翻译').isDisabled(), { what: 'the translation gate to close' })
      const sent = await ctx.fixture.request(`${TEXT}/autoTransform`, { after })
      assert.deepEqual(sent.body, {
        target: 'enUS',
        data: [
          { id: 2, name: 'home.welcome', zhCN: '欢迎光临', enUS: null },
          { id: 3, name: 'menu.about', zhCN: '关于我们', enUS: '' },
        ],
      })
      await waitFor(async () => !(await button(page, '自动翻译').isDisabled()), { what: 'the translation gate to open' })
      assert.equal(await box(page, 'home.welcome', 'enUS').inputValue(), '[enUS] 欢迎光临')
      assert.equal(await box(page, 'menu.about', 'enUS').inputValue(), '[enUS] 关于我们')
      assert.equal(await box(page, 'home.title', 'enUS').inputValue(), 'Home')
      assert.equal(await box(page, 'config.banner', 'enUS').inputValue(), '{"show":true}')
      assert.equal((await row(page, 'home.welcome').locator('.project-lazy-select').first().textContent()).trim(), '未校验')
      assert.equal((await row(page, 'home.title').locator('.project-lazy-select').first().textContent()).trim(), '已校验')
      assert.ok(!(await button(page, '修改').isDisabled()))

      // Two more rows edited by hand: a text and a priority.
      await box(page, 'home.title', 'enUS').fill('Home page')
      await pickKey(page, 'footer.copyright', 1, '优先级高')

      const saved = await requestOf(ctx.fixture, `${TEXT}/batchUpdate`, () => button(page, '修改').click())
      assert.deepEqual(saved.body.list.map((r) => [r.id, r.enUS, r.status, r.level, r.flag, r.editor]), [
        [1, 'Home page', 100, 10, true, 'admin'],
        [2, '[enUS] 欢迎光临', 10, 10, true, 'admin'],
        [3, '[enUS] 关于我们', 10, 10, true, 'admin'],
        [5, 'All rights reserved', 100, 100, true, 'admin'],
      ])
      await messageShown(page, '修改成功，共更新 4 条')
      await waitFor(() => button(page, '修改').isDisabled(), { what: '"修改" to be disabled again' })
      const stored = await ctx.fixture.records(TEXT)
      assert.equal(stored.find((r) => r.id === 1).enUS, 'Home page')
      assert.equal(stored.find((r) => r.id === 5).level, 100)
      assert.equal(stored.find((r) => r.id === 3).editor, 'admin')
    },
  },
  {
    name: 'project texts: failed, short and pointless translations, the JSON check, a failed save, and a context menu without editing',
    async run(ctx) {
      const { page } = await openTexts(ctx, undefined, { storage: chosenEnglish })

      await ctx.fixture.switches({ project: { translate: 'fail' } })
      await button(page, '自动翻译').click()
      await messageShown(page, '翻译服务暂不可用')
      await waitFor(async () => !(await button(page, '自动翻译').isDisabled()), { what: 'the gate to reopen' })
      assert.equal(await box(page, 'home.welcome', 'enUS').inputValue(), '')
      assert.ok(await button(page, '修改').isDisabled())

      await ctx.fixture.switches({ project: { translate: 'short' } })
      await button(page, '自动翻译').click()
      await messageShown(page, '1 条文案未收到翻译')
      await waitFor(async () => (await box(page, 'home.welcome', 'enUS').inputValue()) === '[enUS] 欢迎光临', { what: 'the one translation' })
      assert.equal(await box(page, 'menu.about', 'enUS').inputValue(), '')
      assert.equal((await row(page, 'menu.about').locator('.project-lazy-select').first().textContent()).trim(), '已校验')

      // Every empty box filled: nothing to translate, nothing sent.
      await box(page, 'menu.about', 'enUS').fill('About')
      const before = (await ctx.fixture.requests(`${TEXT}/autoTransform`)).length
      await button(page, '自动翻译').click()
      await messageShown(page, '未发现需要翻译的文案')
      assert.ok(!(await button(page, '自动翻译').isDisabled()))
      assert.equal((await ctx.fixture.requests(`${TEXT}/autoTransform`)).length, before)

      // A text shaped like JSON that does not parse stops the save.
      await box(page, 'home.title', 'zhCN').fill(' {首页} ')
      await noMessages(page)
      await button(page, '修改').click()
      await messageShown(page, '「home.title」的 zhCN 字段 JSON 格式不合法')
      assert.equal((await ctx.fixture.requests(`${TEXT}/batchUpdate`)).length, 0)

      // A failed save keeps the edits and their marks.
      await box(page, 'home.title', 'zhCN').fill('首页')
      await ctx.fixture.switches({ fail: { [`${TEXT}/batchUpdate`]: { code: 1001, message: '没有权限' } } })
      await noMessages(page)
      await button(page, '修改').click()
      await messageShown(page, '修改失败')
      assert.ok(!(await button(page, '修改').isDisabled()))
      assert.equal(await box(page, 'menu.about', 'enUS').inputValue(), 'About')

      await row(page, 'home.title').locator('.project-text-key__name').click({ button: 'right' })
      const menu = page.locator('.cl-context-menu:visible')
      await menu.waitFor()
      const entries = (await menu.locator('.cl-context-menu__label').allTextContents()).map((s) => s.trim())
      assert.ok(!entries.includes('删除') && !entries.includes('编辑'), entries.join())
    },
  },
  {
    name: 'project texts at size: only rows near the view are drawn; an edit far down survives scrolling away and back and is saved',
    async run(ctx) {
      const { page } = await openMany(ctx, chosenEnglish)
      const first = await drawnNames(page)
      assert.ok(first.length > 0 && first.length < 40, `${first.length} rows drawn`)
      assert.equal(first[0], 'key.0')

      await scrollTo(page, 'key.250')
      await box(page, 'key.250', 'enUS').fill('far down')
      await scrollTo(page, 'key.0')
      assert.equal(await row(page, 'key.250').count(), 0)
      await scrollToEnd(page, `key.${MANY - 1}`)
      await scrollTo(page, 'key.250')
      assert.equal(await box(page, 'key.250', 'enUS').inputValue(), 'far down')
      await scrollTo(page, 'key.3')

      const saved = await requestOf(ctx.fixture, `${TEXT}/batchUpdate`, () => button(page, '修改').click())
      assert.deepEqual(saved.body.list.map((r) => [r.id, r.name, r.enUS, r.editor]), [[10250, 'key.250', 'far down', 'admin']])
      await messageShown(page, '修改成功，共更新 1 条')
      assert.equal((await ctx.fixture.records(TEXT)).find((r) => r.id === 10250).enUS, 'far down')
    },
  },
  {
    name: 'project texts at size: a translation fills the empty boxes of rows never drawn, and the save sends them all',
    async run(ctx) {
      const { page } = await openMany(ctx, chosenEnglish)
      const empty = (await ctx.fixture.records(TEXT)).filter((r) => r.enUS === null || r.enUS === '').map((r) => r.id)
      assert.ok(empty.length > 20)

      const sent = await requestOf(ctx.fixture, `${TEXT}/autoTransform`, () => button(page, '自动翻译').click())
      assert.deepEqual(sent.body.data.map((e) => e.id), empty)
      await waitFor(async () => !(await button(page, '修改').isDisabled()), { what: 'the translations to arrive' })

      const last = `key.${empty[empty.length - 1] - 10000}`
      await scrollTo(page, last)
      assert.match(await box(page, last, 'enUS').inputValue(), /^\[enUS\] zhCN 文案/)
      assert.equal((await row(page, last).locator('.project-lazy-select').first().textContent()).trim(), '未校验')

      const saved = await requestOf(ctx.fixture, `${TEXT}/batchUpdate`, () => button(page, '修改').click())
      assert.deepEqual(saved.body.list.map((r) => r.id), empty)
      assert.ok(saved.body.list.every((r) => r.enUS.startsWith('[enUS] ') && r.status === 10 && r.flag === true))
      await messageShown(page, `修改成功，共更新 ${empty.length} 条`)
    },
  },
  {
    name: 'project texts at size: the translation filter and the language choice reload the long page from its top',
    async run(ctx) {
      const { page } = await openMany(ctx, chosenEnglish)
      const records = await ctx.fixture.records(TEXT)
      await scrollTo(page, 'key.200')

      const untranslated = await requestOf(ctx.fixture, `${TEXT}/textPage`, () =>
        choose(page, page.locator('.project-text__toolbar .cl-filter .el-select'), '未翻译'),
      )
      assert.equal(untranslated.body.trans, 'NO')
      const noEnglish = records.filter((r) => r.enUS === null)
      await page.waitForSelector(`.project-text .cl-table[data-texts="${noEnglish.length}"]`)
      await waitFor(async () => (await drawnNames(page))[0] === noEnglish[0].name, { what: 'the first untranslated text on top' })
      assert.equal(await page.locator(WRAP).evaluate((w) => w.scrollTop), 0)

      const withJapanese = await requestOf(ctx.fixture, `${TEXT}/textPage`, async () => {
        await choose(page, page.locator('.project-text__languages'), '日语')
        await page.keyboard.press('Escape')
      })
      assert.deepEqual(withJapanese.body.language, ['zhCN', 'enUS', 'jaJP'])
      assert.equal(withJapanese.body.trans, 'NO')
      const eitherEmpty = records.filter((r) => r.enUS === null || r.jaJP === null)
      await page.waitForSelector(`.project-text .cl-table[data-texts="${eitherEmpty.length}"]`)
      const lastName = eitherEmpty[eitherEmpty.length - 1].name
      await scrollToEnd(page, lastName)
      const japanese = await box(page, lastName, 'jaJP').inputValue()
      assert.equal(japanese, records.find((r) => r.name === lastName).jaJP ?? '')
    },
  },
  {
    name: 'project texts at size: scrolling up into rows never drawn moves what is shown by just the distance scrolled',
    async run(ctx) {
      // English texts of very different lengths: the heights assumed for rows not yet drawn are off.
      const texts = manyTexts('site', MANY).map((r, i) => ({ ...r, enUS: 'word '.repeat((i * 37) % 200) + (i % 3 ? '\n\n' : '') }))
      const { page } = await openMany(ctx, chosenEnglish, texts)
      await scrollToEnd(page, `key.${MANY - 1}`)
      const tops = () =>
        page.locator(WRAP).evaluate((wrap) => {
          const top = wrap.getBoundingClientRect().top
          return Object.fromEntries(
            [...wrap.querySelectorAll('tr.el-table__row')].map((tr) => [tr.querySelector('.project-text-key__name').textContent.trim(), tr.getBoundingClientRect().top - top]),
          )
        })
      // Rows just drawn are measured in the next frame, and the view may move by as much then:
      // each step starts from the rows at rest (the same places in two polls in a row).
      const atRest = async () => {
        let last
        await waitFor(async () => {
          const now = JSON.stringify(await tops())
          const same = now === last
          last = now
          return same
        }, { what: 'the rows at rest' })
        return JSON.parse(last)
      }
      for (let step = 0; step < 6; step++) {
        const before = await atRest()
        const shown = Object.keys(before).filter((name) => before[name] >= 0)[0]
        await page.locator(WRAP).evaluate((wrap) => (wrap.scrollTop -= 400))
        await waitFor(async () => Math.abs((await tops())[shown] - before[shown] - 400) < 2, { what: `${shown} 400 px lower` })
      }
    },
  },
  {
    name: 'project texts: with four languages the table and its pager fit the page, at either window size',
    async run(ctx) {
      const four = {
        __language__: [
          { value: 'zhCN', label: '中文简体', disabled: true },
          { value: 'enUS', label: '英语' },
          { value: 'jaJP', label: '日语' },
          { value: 'koKR', label: '韩语' },
        ],
      }
      const { page } = await openTexts(ctx, undefined, { storage: four })
      // 1280 wide the toolbar is one line; 1000 wide it wraps.
      for (const [width, height] of [[1280, 720], [1000, 800]]) {
        await page.setViewportSize({ width, height })
        await waitFor(
          () =>
            page.evaluate(() => {
              const pager = document.querySelector('.project-text .el-pagination').getBoundingClientRect()
              const area = document.querySelector('.app-views').getBoundingClientRect()
              const hit = document.elementFromPoint(pager.left + pager.width / 2, pager.bottom - 2)
              return pager.bottom <= area.bottom && pager.height > 0 && !!hit?.closest('.el-pagination')
            }),
          { what: `the whole pager inside the page at ${width}x${height}` },
        )
        const table = await page.$eval('.project-text .el-table', (e) => e.getBoundingClientRect().height)
        assert.ok(table > 300, `the table ${table} px high at ${width}x${height}`)
      }
    },
  },
]
