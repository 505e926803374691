// The region picker in a form, as an operator picks a region: the form shows the stored province,
// city and district, and sends the chosen names in their place, never the picker's own field.
import assert from 'node:assert/strict'
import { messageShown, waitFor } from './lib/harness.mjs'
import { formItem, openAdmin, pickCascader } from './lib/system-pages.mjs'
import { seedMenus } from '../fixture-server/families/menu.mjs'

const T = '2026-01-01 00:00:00'
/** The server's menus with the CRUD showcase. */
export const DEMO_MENUS = [
  ...seedMenus(),
  { id: 50, parentId: null, name: 'CRUD 示例', type: 1, orderNum: 9, router: '/demo/crud', icon: 'icon-app', viewPath: 'modules/demo/views/crud/index.vue', keepAlive: true, isShow: true, perms: null, createTime: T, updateTime: T },
]

export const tests = [
  {
    name: 'picks a region and sends province, city and district',
    async run(ctx) {
      const { page } = await openAdmin(ctx, '/demo/crud', { menus: DEMO_MENUS })
      const form = page.locator('.demo-crud-render')
      const item = formItem(form, '省市区')
      await item.locator('.cl-distpicker').waitFor()
      assert.equal(await item.locator('.cl-distpicker input').first().inputValue(), '北京市 / 市辖区 / 东城区')

      await pickCascader(page, item, ['天津市', '市辖区', '和平区'])
      await waitFor(async () => (await item.locator('.cl-distpicker input').first().inputValue()) === '天津市 / 市辖区 / 和平区', { what: 'the chosen region' })
      await form.locator('button:has-text("保存")').click()
      await messageShown(page, '保存成功')
      const sent = JSON.parse(await form.locator('.demo-crud-render__sent').textContent())
      assert.deepEqual({ province: sent.province, city: sent.city, district: sent.district }, { province: '天津市', city: '市辖区', district: '和平区' })
      assert.equal('pca' in sent, false)
    },
  },
]
