// Composables every page uses: the console's shared pieces and references to its elements.
import { getCurrentInstance, reactive, type Ref } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { service } from '/@/service'
import { bus } from '/@/utils/bus'
import { browser, onScreenChange } from '/@/utils/browser'

export function useConsole() {
  const refs = reactive<Record<string, unknown>>({})

  /** `:ref="setRefs('form')"` stores the element or component under "form". */
  function setRefs(name: string) {
    return (el: unknown) => {
      refs[name] = el
      return () => refs[name]
    }
  }

  return {
    service,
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
export function useParent<T = unknown>(name: string, target: Ref<T | undefined>): Ref<T | undefined> {
  let parent = getCurrentInstance()?.parent ?? null
  while (parent) {
    const type = parent.type as { name?: string; __name?: string }
    if (type.name === name || type.__name === name) {
      target.value = (parent.exposed ?? parent.proxy) as T
      break
    }
    parent = parent.parent
  }
  return target
}
