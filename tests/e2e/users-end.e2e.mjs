// The end users as an operator keeps them: no way to add one, an edit that never shows or sends the
// stored password, and a phone number held to 11 characters.
import assert from 'node:assert/strict'
import { crudRows, fillForm, openForm, submitForm } from './lib/harness.mjs'
import { formItem, openAdmin } from './lib/system-pages.mjs'

const INFO = 'admin/user/info'

export const tests = [
  {
    name: 'edits an end user without the stored password; offers no add',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/user/list')
      const rows = await crudRows(page)
      assert.equal(rows.length, 4)
      assert.ok(rows.some((r) => r.includes('公众号用户') && r.includes('公众号') && r.includes('女')))
      assert.equal(await page.locator('.cl-crud button:has-text("新增")').count(), 0)

      const dialog = await openForm(page, '编辑', { scope: '.cl-crud tr:has-text("公众号用户")', fixture: ctx.fixture, op: `${INFO}/info` })
      assert.equal(await formItem(dialog, '昵称').locator('input').inputValue(), '公众号用户')
      assert.equal(await dialog.locator('input[type="password"]').count(), 0)
      assert.doesNotMatch(await dialog.innerText(), /stored\.hash/)
      await fillForm(dialog, { 昵称: '公众号用户二', 手机号: '139000000019999' })
      assert.equal(await formItem(dialog, '手机号').locator('input').inputValue(), '13900000001')
      await formItem(dialog, '状态').locator('label:has-text("禁用")').click()

      const req = await submitForm(dialog, { fixture: ctx.fixture, op: `${INFO}/update` })
      assert.equal('password' in req.body, false)
      assert.deepEqual({ id: req.body.id, nickName: req.body.nickName, phone: req.body.phone, status: req.body.status }, { id: 2, nickName: '公众号用户二', phone: '13900000001', status: 0 })
      const stored = (await ctx.fixture.records(INFO)).find((u) => u.id === 2)
      assert.equal(stored.password, '$2b$10$stored.hash.never.shown')
    },
  },
]
