import { beforeEach, describe, expect, it } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter } from 'vue-router'
import { defineComponent, h, onMounted } from 'vue'
import AppViews from './views.vue'
import { bus } from '/@/utils/bus'
import { useAppStore } from '/@/utils/app-store'
import { useProcessStore } from '../../../store/process'

describe('page area', () => {
  let mounts: Record<string, number>
  const view = (name: string) =>
    defineComponent({
      name,
      setup() {
        onMounted(() => (mounts[name] = (mounts[name] ?? 0) + 1))
        return () => h('div', name)
      },
    })

  beforeEach(() => {
    mounts = {}
    setActivePinia(createPinia())
  })

  it('keeps views of keep-alive tabs, and a refresh re-creates even a kept one', async () => {
    useAppStore().info.router.transition = ''
    const router = createRouter({
      history: createMemoryHistory(),
      routes: [
        { path: '/project/info', component: view('project-info'), meta: { keepAlive: true } },
        { path: '/other', component: view('other') },
      ],
    })
    const tabs = useProcessStore()
    router.afterEach((to) => tabs.add(to))
    await router.push('/project/info')
    const w = mount(AppViews, { global: { plugins: [router] } })
    await flushPromises()
    await router.push('/other')
    await flushPromises()
    await router.push('/project/info')
    await flushPromises()
    expect(mounts).toEqual({ 'project-info': 1, other: 1 })
    expect(w.text()).toBe('project-info')

    bus.emit('view.refresh')
    await flushPromises()
    expect(mounts['project-info']).toBe(2)

    w.unmount()
    expect(bus.all.get('view.refresh') ?? []).toEqual([])
  })
})
