import { describe, expect, it } from 'vitest'
import { defineComponent } from 'vue'
import { moduleViewTable, sourceViewFiles, toRegistration, type RegistrationDeps } from './views'
import { STORED_VIEW_FILES, UNBUILT_VIEW_FILES, storedPathOf } from './view-files'
import storedViewPaths from '../../../../tests/fixtures/stored-view-paths.json'

// The view files servers name in their menus' `viewPath`, as the administration server's menu
// table stores them, and the helper module's views this console does not build. Copied as written
// into the fixture: that list is the interface, not our folders.
const STORED: string[] = storedViewPaths.stored
const NOT_BUILT: string[] = storedViewPaths.notBuilt

const Missing = defineComponent({ name: 'Missing', render: () => null })
const Frame = defineComponent({ name: 'Frame', render: () => null })
const deps = (): RegistrationDeps => ({ views: moduleViewTable(), frameView: Frame, missingView: Missing, legacyFolder: 'legacy/' })
const register = (viewPath: string) => toRegistration({ path: '/x', name: 'x', viewPath } as any, deps())

describe('view files by stored path', () => {
  it('the list has the 36 stored paths', () => {
    expect(new Set(STORED).size).toBe(36)
  })

  // The loader is one of the view files the console is built with (the browser tests open them).
  it.each(STORED.filter((p) => !NOT_BUILT.includes(p)))('%s opens its view', (path) => {
    const { record, parent } = register(path)
    const loader = (record as any).component
    expect(loader).not.toBe(Missing)
    expect(typeof loader).toBe('function')
    expect(parent).toBe(path.includes('/pages/') ? undefined : 'index')
  })

  it.each(NOT_BUILT)('%s, a view this console does not build, shows the missing view', (path) => {
    expect((register(path).record as any).component).toBe(Missing)
    expect(UNBUILT_VIEW_FILES).toContain(path)
  })

  it('the view files in their folders of today keep opening, with or without the legacy folder', () => {
    const sources = Object.keys(sourceViewFiles())
    expect(sources.length).toBeGreaterThan(30)
    for (const key of sources) {
      const path = key.slice('/src/'.length)
      expect(typeof (register(path).record as any).component, path).toBe('function')
      expect((register(path.replace('modules/', 'modules/legacy/')).record as any).component, path).not.toBe(Missing)
    }
  })

  it('every stored path names a file that exists, and each file maps back to its stored path', () => {
    const sources = new Set(Object.keys(sourceViewFiles()))
    for (const [stored, file] of Object.entries(STORED_VIEW_FILES)) {
      expect(sources.has('/src/' + file), `${stored} → ${file}`).toBe(true)
      expect(storedPathOf(file)).toBe(stored)
    }
    expect(storedPathOf('modules/demo/views/plugin-demos.vue')).toBe('modules/demo/views/plugin-demos.vue')
  })
})
