// The app store of this window: name, menu and router settings, fold/full-screen state and the
// callbacks that run once a token is present.
import { defineStore } from 'pinia'
import { reactive, ref } from 'vue'
import { merge } from 'lodash-es'
import { config } from '/@/config'
import { storage } from '/@/utils/storage'
import { browser, onScreenChange } from '/@/utils/browser'
import type { TokenCallback } from '/@/registry'

export type { TokenCallback }

type DeepPartial<T> = { [K in keyof T]?: T[K] extends object ? DeepPartial<T[K]> : T[K] }

export const useAppStore = defineStore('app', () => {
  const info = reactive(merge({}, config.app))
  const isFold = ref(false)
  const isFull = ref(false)
  const events = reactive<{ hasToken: TokenCallback[] }>({ hasToken: [] })

  function set(data: DeepPartial<typeof info>) {
    merge(info, data)
    storage.set('__app__', info)
  }

  function fold(v?: boolean) {
    isFold.value = v === undefined ? !isFold.value : v
  }

  function setFull(v: boolean) {
    isFull.value = v
  }

  function addEvent(name: 'hasToken', fn?: TokenCallback) {
    if (fn) events[name].push(fn)
  }

  onScreenChange(() => {
    isFold.value = browser.isMini
  })

  return { info, isFold, isFull, events, set, fold, setFull, addEvent }
})
