// Start-up: module registry order and installation, start-up hooks, the gate, loadSystems.
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createApp } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { ModuleRegistry, createEventLoop, createRegistry, fillRegistry, installModules } from '/$/registry'
import { createConfig } from '/@/config'
import { createLoading } from '/@/utils/loading'
import { loadSystems } from '/@/bootstrap/systems'
import { storage } from '/@/utils/storage'
import { global } from '/@/utils/global'

const EXPECTED_ORDER = [
  'element-ui', 'i18n', 'tailwind',
  'base', 'crud', 'echarts', 'theme',
  'demo', 'dict', 'helper', 'message', 'monitor', 'project', 'space', 'tools', 'user',
  'dev-tools', 'distpicker', 'editor-preview', 'editor-wang', 'excel', 'github', 'iconfont', 'upload', 'view',
]

describe('module registry', () => {
  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
  })

  it('installs every record in order, merges ignore lists and marks pages', () => {
    // A fresh registry over the real config files.
    const reg = createRegistry()
    fillRegistry(reg, {
      configs: import.meta.glob(['/src/modules/*/config.ts', '/src/plugins/*/config.ts'], { eager: true }) as any,
      directives: import.meta.glob('/src/modules/*/directives/*.ts', { eager: true }) as any,
    })
    const present = new Set(reg.list.map((r) => r.name))
    // The languages and theme plugins come from their own work; the rest must all be here.
    expect(EXPECTED_ORDER.filter((n) => !present.has(n) && n !== 'i18n' && n !== 'theme')).toEqual([])
    expect(present.has('recycle') || present.has('task')).toBe(false)

    const app = createApp({})
    app.use(createPinia())
    const config = createConfig()
    const { list } = installModules(app, reg, config)
    expect(list.map((r) => r.name)).toEqual(EXPECTED_ORDER.filter((n) => present.has(n)))
    expect(config.ignore.NProgress.slice(1)).toEqual([
      '/base/open/eps', '/base/comm/person', '/base/comm/permmenu', '/base/comm/upload', '/base/comm/uploadMode',
      '/dict/info/data', '/space/info/add',
    ])
    expect(config.ignore.token).toEqual(['/login', '/401', '/403', '/404', '/500', '/502', '/msg/list'])
    expect(reg.get('base')!.directives.map((d) => d.name)).toEqual(['permission'])
    expect(reg.get('demo')!.directives.map((d) => d.name)).toEqual(['color'])
    expect(reg.get('base')!.pages!.every((p: any) => p.isPage)).toBe(true)
    expect(reg.config('helper')).toHaveProperty('host')
    expect(reg.config('nothing')).toEqual({})
    expect(global.getData('modules')).toBe(list)
  })

  it('the window registry is filled in source order', () => {
    expect(ModuleRegistry.list.slice(0, 10).map((r) => r.name)).toEqual([
      'base', 'demo', 'dict', 'helper', 'message', 'monitor', 'project', 'space', 'tools', 'user',
    ])
    expect(ModuleRegistry.dirs).toContain('recycle')
  })

  it('disabled records are not installed; equal orders keep source order', () => {
    const reg = createRegistry()
    const install = vi.fn()
    const rec = (name: string, cfg: any) => ({ name, type: 'plugins' as const, value: () => cfg, services: [], directives: [] })
    reg.add(rec('a', { order: 1, install: () => install('a') }))
    reg.add(rec('b', { order: 5, install: () => install('b'), enable: false, pages: [{ path: '/b' }] }))
    reg.add(rec('c', { order: 1, install: () => install('c') }))
    reg.add(rec('d', { install: () => install('d') }))
    const { list } = installModules(createApp({}), reg, createConfig())
    expect(list.map((r) => r.name)).toEqual(['b', 'a', 'c', 'd'])
    expect(install.mock.calls.map((c) => c[0])).toEqual(['a', 'c', 'd'])
    expect((reg.get('b')!.pages![0] as any).isPage).toBe(true)
  })

  it('a failing start-up hook is logged and the later hooks still run', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const ran: string[] = []
    const loop = createEventLoop([
      { name: 'base', onLoad: async () => ({ hasToken: 1 }) },
      { name: 'x', onLoad: async () => Promise.reject(new Error('permmenu failed')) },
      { name: 'dict', onLoad: async (ev: any) => void ran.push('dict:' + ev.hasToken) },
    ] as any)
    await expect(loop()).resolves.toEqual({ hasToken: 1 })
    expect(ran).toEqual(['dict:1'])
    expect(err.mock.calls[0][0]).toBe('[Loading] Error: ')
  })
})

describe('gate', () => {
  it('opens after its promises, also when one fails', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const gate = createLoading()
    let opened = false
    gate.wait().then(() => (opened = true))
    await gate.set([Promise.reject(new Error('x'))])
    await Promise.resolve()
    expect(opened).toBe(true)
    expect(err).toHaveBeenCalledWith('[Loading] Error: ', expect.any(Error))
  })

  it('close hides the preload screen in a task of its own', async () => {
    document.body.innerHTML = '<div id="Loading"></div>'
    createLoading().close()
    expect(document.getElementById('Loading')!.classList.contains('is-hide')).toBe(false)
    await new Promise((r) => setTimeout(r, 0))
    expect(document.getElementById('Loading')!.classList.contains('is-hide')).toBe(true)
  })
})

describe('loadSystems', () => {
  const a = { systemId: 1, label: 'A', value: 'http://127.0.0.1:1' }
  const b = { systemId: 2, label: 'B', value: 'http://127.0.0.1:2', type: 'prod' }
  const t = { systemId: 3, label: 'T', value: 'http://127.0.0.1:3', type: 'test' }
  beforeEach(() => localStorage.clear())

  it.each([
    ['missing', undefined, undefined, { msg: true, list: undefined, info: undefined }],
    ['not JSON', 'oops', undefined, { msg: true, list: undefined, info: undefined }],
    ['not a list', JSON.stringify({ a: 1 }), a, { msg: true, list: undefined, info: a }],
    ['empty list keeps sys_info', '[]', a, { msg: false, list: undefined, info: a }],
    ['first entry chosen', JSON.stringify([a, b]), undefined, { msg: false, list: [a, b], info: a }],
    ['stored choice refreshed by systemId', JSON.stringify([a, { ...b, value: 'http://127.0.0.1:22' }]), b, { msg: false, list: [a, { ...b, value: 'http://127.0.0.1:22' }], info: { ...b, value: 'http://127.0.0.1:22' } }],
    ['stale choice removed', JSON.stringify([a]), b, { msg: false, list: [a], info: undefined }],
    ['test systems dropped', JSON.stringify([t]), t, { msg: false, list: [], info: undefined }],
    ['entries that are not systems skipped', JSON.stringify([null, 4, 'x', [], { systemId: 9 }, { value: 5 }, b]), undefined, { msg: false, list: [b], info: b }],
    ['a stored list that is not text', [a], undefined, { msg: false, list: [a], info: a }],
  ])('%s', (_, sysConfig, sysInfo, expected) => {
    if (sysConfig !== undefined) storage.set('sys_config', sysConfig)
    if (sysInfo !== undefined) storage.set('sys_info', sysInfo)
    const notify = vi.fn()
    const { sysConfig: list } = loadSystems(notify)
    expect(notify.mock.calls.length > 0).toBe(expected.msg)
    if (expected.msg) expect(notify).toHaveBeenCalledWith('系统配置加载失败')
    expect(list).toEqual(expected.list)
    expect(storage.get('sys_info')).toEqual(expected.info)
  })
})
