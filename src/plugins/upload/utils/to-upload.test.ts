// Uploads against the cloud-store stand-ins: form fields and their order, headers, method,
// resulting address and key, progress, and every way a store or the server can fail.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { ElMessage } from 'element-plus'
import { startCloudStores, type CloudStores, type StoreType } from '../../../../tests/fixtures/cloud-stores/index.mjs'
import { createClient } from '/@/service/request'
import { service, setClient } from '/@/service'
import { toUpload } from './to-upload'

let stores: CloudStores
const uploadMode = vi.fn()
const credentials = vi.fn()
const TOKEN = 't-local-token'

beforeAll(async () => {
  stores = await startCloudStores()
  setClient(
    createClient({
      baseUrl: () => stores.local.root,
      locale: () => 'en',
      ignoreProgress: () => [],
      token: () => TOKEN,
      refreshToken: async () => TOKEN,
      logout: () => {},
      toLogin: () => {},
      showError: () => {},
    }),
  )
  Object.assign(service, { base: { comm: { uploadMode, upload: credentials } } })
})
afterAll(() => stores.close())
beforeEach(() => {
  stores.reset()
  uploadMode.mockReset()
  credentials.mockReset()
  vi.restoreAllMocks()
  vi.spyOn(ElMessage, 'error').mockImplementation((() => {}) as any)
  vi.spyOn(console, 'error').mockImplementation(() => {})
})

function useStore(type: StoreType) {
  uploadMode.mockResolvedValue(type === 'local' ? { mode: 'local', type: 'local' } : { mode: 'cloud', type })
  credentials.mockImplementation(async (body: any) => stores[type].credentials(body))
}

const NAME = '报告 a,b.png'
const picture = () => new File(['\x89PNG fake picture bytes'], NAME, { type: 'image/png' })

async function fetchBack(url: string) {
  const res = await fetch(url)
  return { status: res.status, type: res.headers.get('content-type'), text: await res.text() }
}

describe('toUpload', { timeout: 30_000 }, () => {
  // [type, credentials request, form fields in order (or PUT), address of the stored file]
  const cases: [StoreType, 'key' | 'none', string[] | 'PUT', (root: string) => string][] = [
    ['local', 'none', ['key', 'file'], (r) => `${r}/uploads/`],
    ['cos', 'none', ['key', 'policy', 'q-sign-algorithm', 'q-ak', 'q-key-time', 'q-signature', 'file'], (r) => `${r}/`],
    ['oss', 'none', ['key', 'OSSAccessKeyId', 'policy', 'signature', 'file'], (r) => `${r}/cdn/`],
    ['qiniu', 'none', ['key', 'token', 'file'], (r) => `${r}/cdn/`],
    // The presigned fields repeat "key": the form keeps the first.
    ['aws', 'key', ['key', 'policy', 'x-amz-algorithm', 'x-amz-credential', 'x-amz-date', 'x-amz-signature', 'file'], (r) => `${r}/bucket/`],
    ['minio', 'key', 'PUT', (r) => `${r}/bucket/`],
  ]

  it.each(cases)('%s: request, form and resulting address', async (type, request, form, stored) => {
    useStore(type)
    const progress: number[] = []
    const result = await toUpload(picture(), { prefixPath: '/app/base/', onProgress: (p) => progress.push(p) })

    expect(result.fileId).toMatch(/^[0-9a-f]{32}$/)
    const plainKey = type === 'local' ? `${result.fileId}_${NAME}` : `app/base/${result.fileId}_${NAME}`
    expect(result.key).toBe(encodeURIComponent(plainKey))
    expect(result.url).toBe(stored(stores[type].root) + encodeURIComponent(plainKey))

    if (type !== 'local') expect(credentials).toHaveBeenCalledWith(request === 'key' ? { key: plainKey } : {})
    else expect(credentials).not.toHaveBeenCalled()

    const sent = stores[type].journal.filter((e) => e.method !== 'GET')
    expect(sent).toHaveLength(1)
    const [entry] = sent
    expect(entry.status).toBeLessThan(300)
    expect(entry.key).toBe(plainKey)
    // The token goes to the console's own server only.
    expect(entry.authorization).toBe(type === 'local' ? TOKEN : null)
    if (form === 'PUT') {
      expect(entry.method).toBe('PUT')
      expect(entry.contentType).toBe('image/png')
    } else {
      expect(entry.method).toBe('POST')
      expect(entry.contentType).toMatch(/^multipart\/form-data; boundary=/)
      expect(entry.fields).toEqual(form)
      expect(entry.file).toMatchObject({ name: NAME, type: 'image/png' })
    }

    expect(await fetchBack(result.url)).toEqual({ status: 200, type: 'image/png', text: '\x89PNG fake picture bytes' })
    expect(progress.at(-1)).toBe(100)
    expect(progress.filter((p) => p === 100)).toHaveLength(1)
    expect(progress.every((p, i) => Number.isInteger(p) && p >= 0 && p <= 100 && (i === 0 || p >= progress[i - 1]))).toBe(true)
    expect(ElMessage.error).not.toHaveBeenCalled()
  })

  it('an unknown store type posts "key" and "file" alone to the reply\'s address', async () => {
    uploadMode.mockResolvedValue({ mode: 'cloud', type: 'other' })
    credentials.mockResolvedValue({ url: stores.local.root + '/zorvik/admin/base/comm/upload', previewUrl: stores.local.root + '/uploads' })
    // The local stand-in takes exactly that form, but only with a token: a store never gets one.
    await expect(toUpload(picture())).rejects.toThrow(/401 token missing/)
    expect(stores.local.journal[0]).toMatchObject({ method: 'POST', authorization: null })
  })

  it.each([
    ['a store that refuses', { status: 403, code: 'AccessDenied', message: 'Access Denied' }, undefined, /^403 Access Denied$/],
    ['a store that does not answer', 'hang' as const, 300, /timeout of 300ms exceeded/],
  ])('%s: the error is shown and the upload rejects', async (_, failure, timeout, message) => {
    useStore('oss')
    stores.oss.fail(failure)
    await expect(toUpload(picture(), { timeout })).rejects.toThrow(message)
    expect(ElMessage.error).toHaveBeenCalledWith(expect.stringMatching(message))
    expect(stores.oss.files.size).toBe(0)
  })

  it('refused by the local server: its message is shown', async () => {
    useStore('local')
    stores.local.fail({ status: 200, message: '文件太大' })
    await expect(toUpload(picture())).rejects.toThrow('文件太大')
    expect(ElMessage.error).toHaveBeenCalledWith('文件太大')
  })

  it.each([
    ['fails', () => Promise.reject({ message: 'Network Error' }), 'Network Error'],
    ['answers an unknown shape', () => Promise.resolve('cloud'), '文件上传失败'],
    ['answers without a mode', () => Promise.resolve({ type: 'oss' }), '文件上传失败'],
  ])('the upload-mode request %s: "文件上传失败", logged, nothing sent', async (_, reply, rejection) => {
    uploadMode.mockImplementation(reply)
    await expect(toUpload(picture())).rejects.toMatchObject({ message: rejection })
    expect(ElMessage.error).toHaveBeenCalledWith('文件上传失败')
    expect(console.error).toHaveBeenCalledWith('[upload]', expect.anything())
    expect(credentials).not.toHaveBeenCalled()
  })

  it.each([
    ['fails', () => Promise.reject({ message: '无权限' }), '无权限'],
    ['names no address', () => Promise.resolve({ publicDomain: 'https://cdn.example.test' }), '文件上传失败'],
  ])('the credentials request %s: rejected without a message of its own', async (_, reply, rejection) => {
    uploadMode.mockResolvedValue({ mode: 'cloud', type: 'oss' })
    credentials.mockImplementation(reply)
    await expect(toUpload(picture())).rejects.toMatchObject({ message: rejection })
    expect(ElMessage.error).not.toHaveBeenCalled()
    expect(stores.oss.journal).toHaveLength(0)
  })

  it('an aborted upload rejects quietly', async () => {
    useStore('cos')
    stores.cos.fail('hang')
    const abort = new AbortController()
    const pending = toUpload(picture(), { signal: abort.signal })
    await vi.waitFor(() => expect(stores.cos.journal).toHaveLength(1), { timeout: 10_000 })
    abort.abort()
    await expect(pending).rejects.toMatchObject({ code: 'ERR_CANCELED' })
    expect(ElMessage.error).not.toHaveBeenCalled()
  })

  it('keys are fresh for every file', async () => {
    useStore('local')
    const [a, b] = await Promise.all([toUpload(picture()), toUpload(picture())])
    expect(a.fileId).not.toBe(b.fileId)
    expect(stores.local.files.size).toBe(2)
  })

  describe('hostile names and addresses', () => {
    const named = (name: string) => new File(['x'], name, { type: 'text/plain' })

    it.each([
      ['local', '../../etc/passwd', '.._.._etc_passwd'],
      ['oss', '..\\..\\boot.ini', '.._.._boot.ini'],
      ['minio', 'a/../../b?c&d#e.png', 'a_.._.._b?c&d#e.png'],
      ['local', '<img src=x onerror=alert(1)>.png', '<img src=x onerror=alert(1)>.png'],
      ['cos', '\u202Egnp.exe', '\u202Egnp.exe'],
    ] as [StoreType, string, string][])('%s: a file named %j keeps its key in the folder', async (type, name, own) => {
      useStore(type)
      const result = await toUpload(named(name), { prefixPath: 'app/base' })
      const plainKey = (type === 'local' ? '' : 'app/base/') + `${result.fileId}_${own}`
      const [entry] = stores[type].journal.filter((e) => e.method !== 'GET')
      expect(entry.key).toBe(plainKey)
      expect(result.key).toBe(encodeURIComponent(plainKey))
      expect((await fetchBack(result.url)).status).toBe(200)
    })

    it.each([
      ['javascript:alert(1)//a.png'],
      ['data:text/html,<script>alert(1)</script>'],
      ['/uploads/relative.png'],
      [''],
    ])('the local server answering %j: the upload fails, the address goes nowhere', async (answer) => {
      useStore('local')
      vi.spyOn(service, 'request').mockResolvedValue(answer as any)
      await expect(toUpload(picture())).rejects.toThrow('文件上传失败')
      expect(ElMessage.error).toHaveBeenCalledWith('文件上传失败')
    })

    it('a store whose preview address is no http(s) address: the upload fails', async () => {
      useStore('oss')
      credentials.mockImplementation(async (body: any) => ({ ...stores.oss.credentials(body), publicDomain: 'javascript:alert(document.cookie)//' }))
      await expect(toUpload(picture())).rejects.toThrow('文件上传失败')
      expect(ElMessage.error).toHaveBeenCalledWith('文件上传失败')
    })
  })
})

