// The adding rules of the upload component: size, limit, hooks, replacing, and when the value is
// passed on.
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { ElMessage } from 'element-plus'
import type { UploadOptions, UploadResult } from '../../utils/to-upload'
import { useUploadList, valueList, type UploadListSettings } from './use-upload-list'
import type { UploadValue } from './types'

// Messages read as in "zh-cn" whether or not the message table is gathered.
vi.mock('/src/plugins/i18n/index.ts', () => import('/#/upload/test/zh-cn-t'))

interface Call {
  file: File
  options: UploadOptions
  resolve(r: Partial<UploadResult>): void
  reject(e: unknown): void
}

function setup(overrides: Partial<UploadListSettings> = {}) {
  const settings: UploadListSettings = { multiple: false, limit: 9, limitSize: 100, autoUpload: true, disabled: false, ...overrides }
  const calls: Call[] = []
  const values: UploadValue[] = []
  const events = { value: vi.fn((v: UploadValue) => values.push(v)), upload: vi.fn(), progress: vi.fn(), success: vi.fn(), error: vi.fn() }
  const revoked: string[] = []
  let made = 0
  const up = useUploadList(() => settings, events, {
    toUpload: (file, options) =>
      new Promise<UploadResult>((resolve, reject) =>
        calls.push({ file, options, resolve: (r) => resolve({ key: 'k', fileId: 'f', url: '', ...r } as UploadResult), reject }),
      ),
    objectUrl: { create: () => `blob:local/${++made}`, revoke: (u) => revoked.push(u) },
  })
  return { up, calls, values, events, revoked, settings }
}

function file(name: string, size = 10) {
  const f = new File(['x'], name)
  Object.defineProperty(f, 'size', { value: size })
  return f
}

const MB = 1024 * 1024
const settle = () => new Promise((r) => setTimeout(r, 0))

beforeEach(() => {
  vi.restoreAllMocks()
  vi.spyOn(ElMessage, 'error').mockImplementation((() => {}) as any)
  vi.spyOn(ElMessage, 'warning').mockImplementation((() => {}) as any)
})

describe('adding files', () => {
  it.each([
    [100 * MB, false],
    [99.9 * MB, true],
  ])('with the default limit a file of %d bytes is accepted: %s', (size, accepted) => {
    const { up, calls } = setup()
    up.accept(file('big.bin', size))
    expect(up.list.value).toHaveLength(accepted ? 1 : 0)
    expect(calls).toHaveLength(accepted ? 1 : 0)
    if (!accepted) expect(ElMessage.error).toHaveBeenCalledWith('上传文件大小不能超过 100MB!')
  })

  it('a tenth file of a multiple component is refused with a warning', () => {
    const { up, calls, events } = setup({ multiple: true })
    for (let i = 0; i < 10; i++) up.accept(file(`p${i}.png`))
    expect(up.list.value).toHaveLength(9)
    expect(calls).toHaveLength(9)
    expect(events.upload).toHaveBeenCalledTimes(9)
    expect(ElMessage.warning).toHaveBeenCalledWith('最多只能上传9个文件')
    expect(up.isAdd.value).toBe(false)
  })

  it('a new tile starts at 0 with a local picture address, and follows the progress', async () => {
    const { up, calls, events } = setup()
    up.accept(file('a.PNG'))
    const [item] = up.list.value
    expect(item).toMatchObject({ name: 'a.PNG', type: 'image', progress: 0, url: '', preload: 'blob:local/1' })
    calls[0].options.onProgress!(42)
    expect(up.list.value[0].progress).toBe(42)
    expect(events.progress).toHaveBeenCalledWith(expect.objectContaining({ progress: 42 }))
  })

  it('without automatic upload a tile starts at 100 and shows no progress, but the file is still sent', async () => {
    const { up, calls, values, events } = setup({ autoUpload: false })
    up.accept(file('doc.pdf'))
    expect(up.list.value[0]).toMatchObject({ progress: 100, type: 'pdf', preload: '' })
    expect(calls).toHaveLength(1)
    calls[0].options.onProgress?.(40)
    expect(up.list.value[0].progress).toBe(100)
    expect(events.progress).toHaveBeenCalledTimes(1)
    calls[0].resolve({ url: 'https://cdn.test/doc.pdf' })
    await nextTick()
    await Promise.resolve()
    expect(values).toEqual(['https://cdn.test/doc.pdf'])
  })

  it('a disabled component adds nothing', () => {
    const { up } = setup({ disabled: true })
    up.accept(file('a.png'))
    expect(up.list.value).toHaveLength(0)
  })

  it.each([
    ['a resolving promise', () => Promise.resolve(), 1],
    ['a rejecting promise', () => Promise.reject(new Error('no')), 0],
    ['true', () => true, 1],
    ['false', () => false, 0],
    ['false after calling next', (_f: File, _i: unknown, { next }: { next: () => void }) => (next(), false), 1],
    ['true after calling next', (_f: File, _i: unknown, { next }: { next: () => void }) => (next(), true), 1],
  ])('a hook returning %s: files added %d (size check skipped)', async (_, hook, added) => {
    const { up } = setup({ beforeUpload: hook as any })
    up.accept(file('big.png', 500 * MB))
    await settle()
    expect(up.list.value).toHaveLength(added)
    expect(ElMessage.error).not.toHaveBeenCalled()
  })
})

describe('passing the value on', () => {
  it('only when every tile has an address: a failed tile holds it back until removed', async () => {
    const { up, calls, values, events } = setup({ multiple: true })
    up.accept(file('a.png'))
    up.accept(file('b.png'))
    calls[1].reject(new Error('403 Access Denied'))
    await settle()
    calls[0].resolve({ url: 'https://cdn.test/a,1.png' })
    await settle()
    expect(values).toEqual([])
    expect(up.list.value[1]).toMatchObject({ error: '403 Access Denied', url: '' })
    expect(events.error).toHaveBeenCalledTimes(1)
    expect(up.check()).toBe(up.list.value[1])

    up.remove(1)
    expect(values).toEqual([['https://cdn.test/a%2C1.png']])
    expect(up.check()).toBeUndefined()
  })

  it('single: the first address or the empty text', async () => {
    const { up, calls, values } = setup()
    up.accept(file('a.png'))
    calls[0].resolve({ url: 'https://cdn.test/a.png', key: 'app%2Fa.png', fileId: 'abc' })
    await settle()
    expect(up.list.value[0]).toMatchObject({ url: 'https://cdn.test/a.png', key: 'app%2Fa.png', fileId: 'abc', progress: 100 })
    up.remove(0)
    expect(values).toEqual(['https://cdn.test/a.png', ''])
  })

  it('replacing a tile: it takes the new file, its old upload stops and its picture address is released', async () => {
    const { up, calls, values, revoked } = setup()
    up.accept(file('a.png'))
    const tile = up.list.value[0]
    up.accept(file('b.png'), tile)
    expect(calls[0].options.signal!.aborted).toBe(true)
    expect(revoked).toEqual(['blob:local/1'])
    expect(up.list.value).toHaveLength(1)
    expect(up.list.value[0]).toMatchObject({ name: 'b.png', preload: 'blob:local/2' })
    calls[0].resolve({ url: 'https://cdn.test/a.png' })
    calls[1].resolve({ url: 'https://cdn.test/b.png' })
    await settle()
    expect(values).toEqual(['https://cdn.test/b.png'])
  })

  it('a replacement the size check refuses leaves the tile as it was', () => {
    const { up, calls } = setup()
    up.fromValue('https://cdn.test/a.png')
    const before = { ...up.list.value[0] }
    up.accept(file('huge.png', 200 * MB), up.list.value[0])
    expect(up.list.value[0]).toEqual(before)
    expect(calls).toHaveLength(0)
  })

  it('a removed tile stops its upload and releases its picture address', () => {
    const { up, calls, revoked, values } = setup({ multiple: true })
    up.accept(file('a.png'))
    up.remove(0)
    expect(calls[0].options.signal!.aborted).toBe(true)
    expect(revoked).toEqual(['blob:local/1'])
    expect(values).toEqual([[]])
    up.accept(file('b.png'))
    up.accept(file('c.png'))
    up.clear()
    expect(revoked).toEqual(['blob:local/1', 'blob:local/2', 'blob:local/3'])
  })
})

describe('a value set from outside', () => {
  it('rebuilds the tiles, keeping fields at the same position', async () => {
    const { up, calls } = setup({ multiple: true })
    up.accept(file('a.png'))
    calls[0].resolve({ url: 'https://cdn.test/a.png' })
    await settle()
    up.fromValue(['https://cdn.test/a.png', '', 'https://cdn.test/b.mp4'])
    expect(up.list.value).toHaveLength(2)
    expect(up.list.value[0]).toMatchObject({ name: 'a.png', preload: 'blob:local/1', progress: 100, type: 'image' })
    expect(up.list.value[1]).toMatchObject({ url: 'https://cdn.test/b.mp4', preload: 'https://cdn.test/b.mp4', type: 'video', progress: 100 })
  })

  it('is ignored while a tile has no address', () => {
    const { up } = setup({ multiple: true })
    up.accept(file('a.png'))
    up.fromValue(['https://cdn.test/x.png'])
    expect(up.list.value).toHaveLength(1)
    expect(up.list.value[0].name).toBe('a.png')
  })

  it('single keeps the first entry; a text counts as a list of one', async () => {
    const { up } = setup()
    up.fromValue(['https://cdn.test/1.png', 'https://cdn.test/2.png'])
    expect(up.list.value.map((e) => e.url)).toEqual(['https://cdn.test/1.png'])
    expect(up.isAdd.value).toBe(false)
    await nextTick()
    expect(valueList('https://cdn.test/1.png')).toEqual(['https://cdn.test/1.png'])
    expect(valueList(undefined)).toEqual([])
  })
})
