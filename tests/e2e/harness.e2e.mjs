// The CRUD steps of lib/crud.mjs on a small page drawn with the real widget library: a table
// filled from the fixture's page operation, a keyword search and an add form with a select.
import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { crudRows, fillForm, openForm, search, submitForm } from './lib/harness.mjs'

const modules = join(import.meta.dirname, '..', '..', 'node_modules')
const FILES = {
  '/vue.js': ['text/javascript', join(modules, 'vue/dist/vue.global.prod.js')],
  '/element-plus.js': ['text/javascript', join(modules, 'element-plus/dist/index.full.min.js')],
  '/element-plus.css': ['text/css', join(modules, 'element-plus/dist/index.css')],
}

// A page in the shape the CRUD library draws: table, keyword search, add dialog with a form.
const PAGE = (api, token) => `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="stylesheet" href="/__harness/element-plus.css"><script src="/__harness/vue.js"></script><script src="/__harness/element-plus.js"></script>
</head><body><div id="app"></div><script>
const call = (op, body) => fetch(${JSON.stringify(api)} + op, { method: 'POST', headers: { Authorization: ${JSON.stringify(token)}, 'Content-Type': 'application/json' }, body: JSON.stringify(body) }).then((r) => r.json())
Vue.createApp({
  setup() {
    const rows = Vue.ref([]), loading = Vue.ref(false), keyWord = Vue.ref(''), open = Vue.ref(false)
    const form = Vue.reactive({ name: '', remark: '' })
    async function refresh() {
      loading.value = true
      const reply = await call('/page', { page: 1, size: 20, keyWord: keyWord.value || undefined })
      await new Promise((r) => setTimeout(r, 200))
      rows.value = reply.data.list
      loading.value = false
    }
    async function save() {
      await call('/add', { ...form })
      open.value = false
      await refresh()
    }
    refresh()
    return { rows, loading, keyWord, open, form, refresh, save }
  },
  template: \`<div class="cl-crud">
    <div class="cl-search-key"><el-input v-model="keyWord" @keyup.enter="refresh" /></div>
    <el-button @click="open = true">新增</el-button>
    <el-table v-loading="loading" :data="rows"><el-table-column prop="name" label="名称" /><el-table-column prop="remark" label="备注" /></el-table>
    <el-dialog v-model="open" title="新增">
      <el-form label-width="80px">
        <el-form-item label="名称"><el-input v-model="form.name" /></el-form-item>
        <el-form-item label="备注"><el-select v-model="form.remark" style="width: 200px"><el-option label="甲" value="a" /><el-option label="乙" value="b" /></el-select></el-form-item>
      </el-form>
      <template #footer><el-button @click="open = false">取消</el-button><el-button type="primary" @click="save">保存</el-button></template>
    </el-dialog>
  </div>\`,
}).use(ElementPlus).mount('#app')
</script></body></html>`

export const tests = [
  {
    name: 'CRUD steps: rows, keyword search, open form, fill (input and select), submit, journal',
    async run({ browser, consoleUrl, fixture }) {
      const ns = 'admin/base/sys/role'
      await fixture.setRecords({ [ns]: [{ id: 1, name: '甲一', remark: 'x' }, { id: 2, name: '乙二', remark: 'y' }] })
      const { token } = await fixture.token()
      const context = await browser.newContext()
      const page = await context.newPage()
      await page.route(`${consoleUrl}/__harness/**`, (route) => {
        const [type, file] = FILES[new URL(route.request().url()).pathname.replace('/__harness', '')]
        return route.fulfill({ contentType: type, body: readFileSync(file) })
      })
      // A document the console's server gave, so the page may call the fixture on the loopback address.
      await page.goto(consoleUrl + '/__blank')
      await page.setContent(PAGE(`${fixture.url}/zorvik/${ns}`, token))

      assert.deepEqual(await crudRows(page), [['甲一', 'x'], ['乙二', 'y']])
      const searched = await search(page, '乙', { fixture, op: `${ns}/page` })
      assert.equal(searched.body.keyWord, '乙')
      assert.deepEqual(await crudRows(page), [['乙二', 'y']])

      const dialog = await openForm(page, '新增')
      await fillForm(dialog, { 名称: '丙三', 备注: { choose: '乙' } })
      const added = await submitForm(dialog, { fixture, op: `${ns}/add` })
      assert.deepEqual(added.body, { name: '丙三', remark: 'b' })
      assert.deepEqual((await fixture.records(ns)).map((r) => r.name), ['甲一', '乙二', '丙三'])
      await search(page, '')
      assert.equal((await crudRows(page)).length, 3)
    },
  },
  {
    name: 'the rows of a table still loading fail the step rather than read what is there',
    async run({ browser, consoleUrl, fixture }) {
      const ns = 'admin/base/sys/role'
      await fixture.setRecords({ [ns]: [{ id: 1, name: '甲一', remark: 'x' }] })
      await fixture.switches({ latency: { [`${ns}/page`]: 20000 } })
      const { token } = await fixture.token()
      const context = await browser.newContext()
      const page = await context.newPage()
      await page.route(`${consoleUrl}/__harness/**`, (route) => {
        const [type, file] = FILES[new URL(route.request().url()).pathname.replace('/__harness', '')]
        return route.fulfill({ contentType: type, body: readFileSync(file) })
      })
      await page.goto(consoleUrl + '/__blank')
      await page.setContent(PAGE(`${fixture.url}/zorvik/${ns}`, token))
      await page.locator('.cl-crud .el-loading-mask').first().waitFor({ state: 'visible' })
      await assert.rejects(crudRows(page, { timeout: 500 }), /the table is still loading/)
    },
  },
]
