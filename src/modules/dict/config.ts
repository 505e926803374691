import { defineModuleConfig } from '/$/types'

// The dictionary store, once it is in the tree, refreshes the dictionaries after sign-in.
const found = import.meta.glob('/src/modules/dict/store/index.ts', { eager: true }) as Record<string, any>
const dictStore: any = Object.values(found)[0]

export default defineModuleConfig(() => ({
  label: '字典模块',
  ignore: { NProgress: ['/dict/info/data'] },
  async onLoad({ hasToken }) {
    await hasToken?.(() => {
      const refresh = dictStore?.useDictStore?.().refresh
      if (typeof refresh === 'function') Promise.resolve(refresh()).catch((err: unknown) => console.error(err))
    })
  },
}))
