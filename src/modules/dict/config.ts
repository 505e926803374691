import { defineModuleConfig } from '/@/registry'
import { setDictionarySource } from '/#/crud'
import { useDictStore } from './store/dict'

export default defineModuleConfig(() => ({
  label: '字典模块',
  ignore: { NProgress: ['/dict/info/data'] },
  install() {
    // Search fields that name a dictionary take its items from the store.
    setDictionarySource((key) => useDictStore().get(key))
  },
  async onLoad({ hasToken }) {
    // At start with a stored token and after every sign-in: all types, not waited for.
    await hasToken?.(() => {
      void useDictStore().refresh()
    })
  },
}))
