import { describe, expect, it, vi } from 'vitest'
import type { SystemEntry } from '/@/service/system'
import { checkedAndHalf, chosenSystems, importMenus, syncTo, syncWarnings, type Fetch } from './sync'

const sys = (systemId: number, value: string): SystemEntry => ({ systemId, label: `S${systemId}`, value, type: 'prod' }) as SystemEntry

// 1 > (2 > (3, 4), 5); 6
const TREE = [{ id: 1, _children: [{ id: 2, _children: [{ id: 3 }, { id: 4 }] }, { id: 5 }] }, { id: 6 }]

describe('menu sync', () => {
  it.each([
    ['one leaf travels with its ancestors', [3], [3, 1, 2]],
    ['a whole branch is checked, its parent half', [3, 4], [2, 3, 4, 1]],
    ['a chosen parent takes its subtree', [2], [2, 3, 4, 1]],
    ['everything', [1, 6], [1, 2, 3, 4, 5, 6]],
    ['ids as text', ['5'], [5, 1]],
    ['nothing', [], []],
  ])('%s', (_name, chosen, ids) => {
    expect(checkedAndHalf(TREE, chosen)).toEqual(ids)
  })

  it.each([
    [[], [], ['请先选择要同步的菜单', '请先选择要同步的平台']],
    [[1], null, ['请先选择要同步的平台']],
    [undefined, [2], ['请先选择要同步的菜单']],
    [[1], [2], []],
  ])('menus %j and systems %j warn %j', (ids, systems, warnings) => {
    expect(syncWarnings(ids, systems)).toEqual(warnings)
  })

  it('keeps the chosen systems in the order of the list', () => {
    const list = [sys(1, 'http://a'), sys(2, 'http://b'), sys(3, 'http://c')]
    expect(chosenSystems(list, ['3', 1]).map((s) => s.systemId)).toEqual([1, 3])
  })

  it('posts the export to the import with the key and nothing of the sign-in', async () => {
    const send = vi.fn<Fetch>(async () => ({ json: async () => ({ code: 1000, data: null }) }))
    const out = await importMenus(sys(2, 'http://b.example:8001/'), [{ id: 1 }], 'k'.repeat(32), send)
    expect(out.kind).toBe('done')
    expect(send).toHaveBeenCalledWith('http://b.example:8001/zorvik/admin/base/sys/menu/import', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', apiKeys: 'k'.repeat(32) },
      body: JSON.stringify({ menus: [{ id: 1 }] }),
      signal: expect.any(AbortSignal),
    })
  })

  it.each([
    ['success', async () => ({ json: async () => ({ code: 1000 }) }), { kind: 'done' }],
    ['an error code', async () => ({ json: async () => ({ code: 1001, message: 'apiKeys 不正确' }) }), { kind: 'refused', message: 'apiKeys 不正确' }],
    ['an error code without a message', async () => ({ json: async () => ({ code: 1002 }) }), { kind: 'refused', message: '' }],
    ['no reply', async () => Promise.reject(new TypeError('Failed to fetch')), { kind: 'failed', reason: '无法连接（Failed to fetch）' }],
    ['a reply that is no JSON', async () => ({ json: async () => Promise.reject(new SyntaxError('Unexpected token <')) }), { kind: 'failed', reason: '返回的不是 JSON' }],
    ['JSON that is no envelope', async () => ({ json: async () => 'ok' }), { kind: 'failed', reason: '返回的数据无效' }],
  ])('a system answering with %s', async (_name, answer, outcome) => {
    expect(await importMenus(sys(2, 'http://b'), [], 'k', answer as Fetch)).toMatchObject(outcome)
  })

  it('gives a system that never answers up after 30 s, aborting its request, and says so', async () => {
    vi.useFakeTimers()
    try {
      let signal: AbortSignal | undefined
      // A host that takes the connection and never answers (nor heeds the abort).
      const send: Fetch = (_url, init) => ((signal = init.signal ?? undefined), new Promise(() => {}))
      const out = importMenus(sys(2, 'http://b'), [], 'k', send)
      let settled: unknown
      void out.then((o) => (settled = o))
      await vi.advanceTimersByTimeAsync(29_999)
      expect(settled).toBeUndefined()
      await vi.advanceTimersByTimeAsync(1)
      expect(settled).toMatchObject({ kind: 'failed', reason: '请求超时' })
      expect(signal?.aborted).toBe(true)
    } finally {
      vi.useRealTimers()
    }
  })

  it('sends to every system at once, reporting each as it answers, one failure not stopping the rest', async () => {
    const answers: Record<string, (v: unknown) => void> = {}
    const send: Fetch = (url) =>
      new Promise((resolve, reject) => {
        answers[url] = (v) => (v instanceof Error ? reject(v) : resolve({ json: async () => v }))
      })
    const heard: string[] = []
    const all = syncTo([sys(1, 'http://a'), sys(2, 'http://b')], [], 'k', (o) => heard.push(`${o.system.label} ${o.kind}`), send)
    await Promise.resolve()
    expect(Object.keys(answers)).toHaveLength(2)
    answers['http://b/zorvik/admin/base/sys/menu/import']({ code: 1000 })
    answers['http://a/zorvik/admin/base/sys/menu/import'](new Error('down'))
    await all
    expect(heard.sort()).toEqual(['S1 failed', 'S2 done'])
  })
})
