// Composables every page uses: the console's shared pieces and references to its elements.
import { getCurrentInstance, reactive, type Ref } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { global } from '/@/utils/global'
import { bus } from '/@/utils/bus'
import { browser, onScreenChange } from '/@/utils/browser'

export function useConsole() {
  const refs = reactive<Record<string, any>>({})

  /** `:ref="setRefs('form')"` stores the element or component under "form". */
  function setRefs(name: string) {
    return (el: any) => {
      refs[name] = el
      return () => refs[name]
    }
  }

  return {
    service: global.getData('service'),
    route: useRoute(),
    router: useRouter(),
    mitt: bus,
    browser,
    onScreenChange,
    refs,
    setRefs,
  }
}

/** Puts the exposed interface of the nearest parent component named `name` into `target`. */
export function useParent<T = any>(name: string, target: Ref<T | undefined>): Ref<T | undefined> {
  let parent = getCurrentInstance()?.parent ?? null
  while (parent) {
    if ((parent.type as any).name === name || (parent.type as any).__name === name) {
      target.value = (parent.exposed ?? parent.proxy) as T
      break
    }
    parent = parent.parent
  }
  return target
}
