// @vitest-environment node
// The cloud-store stand-ins refuse what their stores refuse, so the upload tests cannot pass
// against a store that would take anything.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { startCloudStores, type CloudStores } from '../../../../tests/fixtures/cloud-stores/index.mjs'

let stores: CloudStores
beforeAll(async () => {
  stores = await startCloudStores()
})
afterAll(() => stores.close())
beforeEach(() => stores.reset())

function form(fields: [string, string | Blob][]) {
  const data = new FormData()
  for (const [name, value] of fields) data.append(name, value)
  return data
}

const file = () => new File(['bytes'], 'a.png', { type: 'image/png' })

describe('cloud-store stand-ins', () => {
  it('oss: takes the issued fields with "key" first and "file" last, and serves the file back', async () => {
    const c = stores.oss.credentials()
    const ok = await fetch(c.host, { method: 'POST', body: form([['key', 'app/k.png'], ['OSSAccessKeyId', c.OSSAccessKeyId], ['policy', c.policy], ['signature', c.signature], ['file', file()]]) })
    expect(ok.status).toBe(204)
    const back = await fetch(`${c.publicDomain}/${encodeURIComponent('app/k.png')}`)
    expect([back.status, back.headers.get('content-type'), await back.text()]).toEqual([200, 'image/png', 'bytes'])
  })

  it.each([
    ['"file" before "key"', (c: any) => [['file', file()], ['key', 'k'], ['OSSAccessKeyId', c.OSSAccessKeyId], ['policy', c.policy], ['signature', c.signature]], {}, 400],
    ['a field after "file"', (c: any) => [['key', 'k'], ['file', file()], ['OSSAccessKeyId', c.OSSAccessKeyId], ['policy', c.policy], ['signature', c.signature]], {}, 400],
    ['a signature not issued', (c: any) => [['key', 'k'], ['OSSAccessKeyId', c.OSSAccessKeyId], ['policy', c.policy], ['signature', 'forged'], ['file', file()]], {}, 403],
    ['an Authorization header', (c: any) => [['key', 'k'], ['OSSAccessKeyId', c.OSSAccessKeyId], ['policy', c.policy], ['signature', c.signature], ['file', file()]], { Authorization: 't' }, 403],
  ])('oss refuses %s', async (_, fields, headers, status) => {
    const c = stores.oss.credentials()
    const res = await fetch(c.host, { method: 'POST', headers, body: form(fields(c) as [string, string | Blob][]) })
    expect(res.status).toBe(status)
    expect(await res.text()).toMatch(/<Message>.+<\/Message>/)
    expect(stores.oss.files.size).toBe(0)
  })

  it('aws: the presigned key must be the key sent', async () => {
    const c = stores.aws.credentials({ key: 'app/right.png' })
    const fields = Object.entries(c.fields).filter(([k]) => k !== 'key') as [string, string][]
    const res = await fetch(c.url, { method: 'POST', body: form([['key', 'app/wrong.png'], ...fields, ['file', file()]]) })
    expect(res.status).toBe(403)
  })

  it('minio: a PUT to the presigned address with the media type of the file', async () => {
    const c = stores.minio.credentials({ key: 'app/base/k_图.png' })
    expect((await fetch(c.url, { method: 'PUT', body: 'x', headers: { 'Content-Type': 'multipart/form-data; boundary=x' } })).status).toBe(400)
    expect((await fetch(c.url.replace(/Signature=\w+/, 'Signature=forged'), { method: 'PUT', body: 'x', headers: { 'Content-Type': 'image/png' } })).status).toBe(403)
    expect((await fetch(c.url, { method: 'PUT', body: 'x', headers: { 'Content-Type': 'image/png' } })).status).toBe(200)
    expect((await fetch(`${c.previewUrl}/${encodeURIComponent('app/base/k_图.png')}`)).status).toBe(200)
  })

  it('local: the server\'s own upload wants the token and exactly "key" and "file"', async () => {
    const url = stores.local.root + '/zorvik/admin/base/comm/upload'
    expect((await fetch(url, { method: 'POST', body: form([['key', 'k'], ['file', file()]]) })).status).toBe(401)
    expect((await fetch(url, { method: 'POST', headers: { Authorization: 't' }, body: form([['key', 'k'], ['extra', 'x'], ['file', file()]]) })).status).toBe(400)
    const ok = await (await fetch(url, { method: 'POST', headers: { Authorization: 't' }, body: form([['key', 'k_a.png'], ['file', file()]]) })).json()
    expect(ok).toEqual({ code: 1000, data: `${stores.local.root}/uploads/k_a.png`, message: 'success' })
  })

  it('answers preflights for any origin, with the headers asked for', async () => {
    const res = await fetch(stores.cos.root + '/', { method: 'OPTIONS', headers: { 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type,language' } })
    expect(res.status).toBe(204)
    expect(res.headers.get('access-control-allow-origin')).toBe('*')
    expect(res.headers.get('access-control-allow-headers')).toBe('content-type,language')
  })
})
