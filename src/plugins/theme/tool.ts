// What the theme drawer and the dark switch do, apart from how they look.
import { ref } from 'vue'
import { ElMessage } from 'element-plus'
import { t } from '/#/i18n'
import { isHexColor } from './color'
import { useThemeStore } from './store'
import type { ThemeEntry } from './themes'

export interface ThemeToolHooks {
  /** Shows a success message. */
  notify?: (text: string) => void
}

export function useThemeTool(hooks: ThemeToolHooks = {}) {
  const store = useThemeStore()
  const notify = hooks.notify ?? ((text: string) => ElMessage.success(text))

  /** The colour picker's colour. */
  const color = ref<string | undefined>(store.theme.color)

  function chooseTheme(entry: ThemeEntry): void {
    Object.assign(store.theme, { label: entry.label, name: entry.name, color: entry.color })
    color.value = entry.color
    store.setTheme({ name: entry.name, color: entry.color })
    notify(`${t('切换主题')}: ${entry.label}`)
  }

  /** A custom colour: light mode at once (no reveal), then the colour alone; the name stays. */
  function chooseColor(value: string | null | undefined): void {
    if (!isHexColor(value)) return // the picker was cleared
    color.value = value
    store.isDark = false
    store.setTheme({ color: value })
  }

  /** The side menu follows the app settings' grouping on its own. */
  function setGroup(isGroup: boolean): void {
    store.setTheme({ isGroup })
  }

  function setTransition(transition: string): void {
    store.setTheme({ transition })
  }

  /** Flips dark mode with the circular reveal around `el`; the shades follow the new mode. */
  function toggleDark(el?: Element | null): Promise<void> {
    const toDark = !store.isDark
    return store.changeDark(el, toDark, () => {
      store.setTheme({ color: color.value, dark: toDark })
    })
  }

  return { store, color, chooseTheme, chooseColor, setGroup, setTransition, toggleDark }
}
