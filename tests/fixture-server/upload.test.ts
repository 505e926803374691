// @vitest-environment node
// The fixture's uploads: its own upload address (a form kept in memory and served back), the mode
// switch, the credentials it hands out for each store, and the file space it seeds.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { createFixtureServer } from './server.mjs'

const fx = createFixtureServer()
let root = ''
let token = ''

const UPLOAD = '/zorvik/admin/base/comm/upload'

function form(fields: [string, string | Blob, string?][]) {
  const f = new FormData()
  for (const [name, value, filename] of fields) (value instanceof Blob ? f.append(name, value, filename) : f.append(name, value))
  return f
}

async function post(path: string, body: FormData | object, withToken = true) {
  const res = await fetch(root + path, {
    method: 'POST',
    headers: { ...(withToken ? { Authorization: token } : {}), ...(body instanceof FormData ? {} : { 'Content-Type': 'application/json' }) },
    body: body instanceof FormData ? body : JSON.stringify(body),
  })
  return { status: res.status, json: await res.json() }
}

const control = (path: string, body: object) => fetch(root + path, { method: 'POST', body: JSON.stringify(body) })

beforeAll(async () => {
  root = await fx.listen()
})
afterAll(() => fx.close())
beforeEach(() => {
  fx.reset()
  token = fx.issueTokens({}).token
})

describe('fixture uploads', () => {
  it('local: "key" then "file" is kept and served back; the journal holds only the size', async () => {
    const sent = await post(UPLOAD, form([['key', 'abc_a b.txt'], ['file', new Blob(['hello'], { type: 'text/plain' }), 'a b.txt']]))
    expect(sent.json.code).toBe(1000)
    expect(sent.json.data).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/uploads\/abc_a%20b\.txt$/)
    const back = await fetch(sent.json.data)
    expect([back.headers.get('content-type'), await back.text()]).toEqual(['text/plain', 'hello'])
    const journal = await (await fetch(root + '/__fixture/journal')).json()
    expect(journal.at(-1).body).toEqual({ _bytes: expect.any(Number) })
  })

  it.each([
    ['file before key', [['file', new Blob(['x']), 'x.txt'], ['key', 'k']]],
    ['a third field', [['key', 'k'], ['token', 't'], ['file', new Blob(['x']), 'x.txt']]],
    ['no file', [['key', 'k']]],
  ] as [string, [string, string | Blob, string?][]][])('local: %s is refused', async (_, fields) => {
    expect((await post(UPLOAD, form(fields))).status).toBe(400)
  })

  it('local without a token is refused like every other operation', async () => {
    expect((await post(UPLOAD, form([['key', 'k'], ['file', new Blob(['x']), 'x.txt']]), false)).status).toBe(401)
  })

  it('the mode switch: upload mode and the credentials of the chosen store', async () => {
    expect((await fetch(root + '/zorvik/admin/base/comm/uploadMode', { headers: { Authorization: token } }).then((r) => r.json())).data).toEqual({ mode: 'local', type: 'local' })
    await control('/__fixture/switch', { uploadMode: 'minio' })
    const mode = await fetch(root + '/zorvik/admin/base/comm/uploadMode', { headers: { Authorization: token } }).then((r) => r.json())
    expect(mode.data).toEqual({ mode: 'cloud', type: 'minio' })
    const stores = await (await fetch(root + '/cloud-stores')).json()
    const reply = (await post(UPLOAD, { key: 'app/base/k_a.png' })).json.data
    expect(reply.url).toMatch(new RegExp(`^${stores.minio.root}/bucket/app/base/k_a\\.png\\?X-Amz-Signature=`))
    expect(reply.previewUrl).toBe(`${stores.minio.root}/bucket`)

    await control('/__fixture/switch', { uploadMode: { anything: 1 } })
    expect((await fetch(root + '/zorvik/admin/base/comm/uploadMode', { headers: { Authorization: token } }).then((r) => r.json())).data).toEqual({ anything: 1 })
  })

  it('the file space: two categories and three stored pictures in the first', async () => {
    const page = (await post('/zorvik/admin/space/info/page', { classifyId: 1 })).json.data
    expect(page.pagination.total).toBe(3)
    const picture = await fetch(page.list[0].url)
    expect(picture.headers.get('content-type')).toBe('image/png')
    expect((await post('/zorvik/admin/space/type/page', {})).json.data.list.map((c: any) => c.name)).toEqual(['图片', '文档'])
  })
})
