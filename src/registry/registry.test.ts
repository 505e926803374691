// The module registry: filling, order and installation, start-up hooks.
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createApp } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { createEventLoop, createRegistry, fillRegistry, installModules, type ModuleConfig, type ModuleRecord } from '/@/registry'
import { configSources, directiveSources, textSources } from '/@/bootstrap/sources'
import { createConfig } from '/@/config'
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
    fillRegistry(reg, { configs: configSources, directives: directiveSources, texts: textSources })
    expect(reg.list.map((r) => r.name).sort()).toEqual([...EXPECTED_ORDER].sort())

    const app = createApp({})
    app.use(createPinia())
    const config = createConfig()
    const { list } = installModules(app, reg, config)
    expect(list.map((r) => r.name)).toEqual(EXPECTED_ORDER)
    expect(config.ignore.NProgress.slice(1)).toEqual([
      '/base/open/eps', '/base/comm/person', '/base/comm/permmenu', '/base/comm/upload', '/base/comm/uploadMode',
      '/dict/info/data', '/space/info/add',
    ])
    expect(config.ignore.token).toEqual(['/login', '/401', '/403', '/404', '/500', '/502', '/msg/list'])
    expect(reg.get('base')!.directives.map((d) => d.name)).toEqual(['permission'])
    expect(reg.get('demo')!.directives.map((d) => d.name)).toEqual(['color'])
    expect(reg.get('base')!.pages!.every((p) => 'isPage' in p && p.isPage)).toBe(true)
    expect(reg.config('helper')).toHaveProperty('host')
    expect(reg.config('nothing')).toEqual({})
    expect(global.getData('modules')).toBe(list)
    expect(reg.installed).toBe(list)
    expect(reg.texts.map((g) => g.name)).toContain('project')
  })

  it('is filled in source order: the modules, then the plugins', () => {
    const reg = createRegistry()
    fillRegistry(reg, { configs: configSources, directives: directiveSources, texts: textSources })
    expect(reg.list.slice(0, 10).map((r) => r.name)).toEqual([
      'base', 'demo', 'dict', 'helper', 'message', 'monitor', 'project', 'space', 'tools', 'user',
    ])
    expect(reg.dirs).toContain('recycle')
  })

  it('disabled records are not installed; equal orders keep source order', () => {
    const reg = createRegistry()
    const install = vi.fn()
    const rec = (name: string, cfg: ModuleConfig): ModuleRecord => ({ name, type: 'plugins', value: () => cfg, services: [], directives: [] })
    reg.add(rec('a', { order: 1, install: () => install('a') }))
    reg.add(rec('b', { order: 5, install: () => install('b'), enable: false, pages: [{ path: '/b', redirect: '/' }] }))
    reg.add(rec('c', { order: 1, install: () => install('c') }))
    reg.add(rec('d', { install: () => install('d') }))
    const { list } = installModules(createApp({}), reg, createConfig())
    expect(list.map((r) => r.name)).toEqual(['b', 'a', 'c', 'd'])
    expect(install.mock.calls.map((c) => c[0])).toEqual(['a', 'c', 'd'])
    expect(reg.get('b')!.pages![0]).toHaveProperty('isPage', true)
  })

  it('a failing start-up hook is logged and the later hooks still run', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const ran: string[] = []
    const hasToken = async () => {}
    const loop = createEventLoop([
      { onLoad: async () => ({ hasToken }) },
      { onLoad: async () => Promise.reject(new Error('permmenu failed')) },
      { onLoad: async (ev) => void ran.push('dict:' + (ev.hasToken === hasToken)) },
    ])
    await expect(loop()).resolves.toEqual({ hasToken })
    expect(ran).toEqual(['dict:true'])
    expect(err.mock.calls[0][0]).toBe('[Loading] Error: ')
  })
  it('loads the components only when asked, once, and leaves out one that fails', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const reg = createRegistry()
    const loads: string[] = []
    const loader = (name: string, fail = false) => async () => {
      loads.push(name)
      if (fail) throw new Error('chunk failed')
      return { default: { name, render: () => null } }
    }
    const rec = (name: string, cfg: ModuleConfig): ModuleRecord => ({ name, type: 'plugins', value: () => cfg, services: [], directives: [] })
    reg.add(rec('a', { components: [loader('cl-a'), loader('cl-broken', true)] }))
    reg.add(rec('b', { components: [loader('cl-off')], enable: false }))
    const app = createApp({})
    const { loadComponents } = installModules(app, reg, createConfig())
    await Promise.resolve()
    // A window that never asks (the sign-in window) loads nothing.
    expect(loads).toEqual([])

    await Promise.all([loadComponents(['a']), loadComponents()])
    expect(loads).toEqual(['cl-a', 'cl-broken'])
    expect(app.component('cl-a')).toBeTruthy()
    expect(app.component('cl-broken')).toBeUndefined()
    expect(app.component('cl-off')).toBeUndefined()
    expect(err.mock.calls[0][0]).toBe('[a] component failed to load')
    await loadComponents()
    expect(loads).toHaveLength(2)
  })
})
