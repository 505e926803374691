// The theme store: the chosen theme or custom primary colour, dark mode, menu grouping and page
// transition, kept in local storage under "theme" and applied at once.
import { defineStore } from 'pinia'
import { reactive } from 'vue'
import { storage } from '/@/utils/storage'
import { useAppStore } from '/@/utils/app-store'
import { applyPrimaryColor, isHexColor } from './color'
import { changeDark, useDarkMode } from './dark'
import { DEFAULT_THEME_NAME, themes as builtInThemes, type ThemeEntry, type ThemeOptions } from './themes'

export const THEME_KEY = 'theme'

export const TRANSITIONS = ['slide', 'none'] as const

/** The stored record ("theme"); the store's `theme` also carries the chosen theme's label. */
export interface ThemeSettings {
  name?: string
  label?: string
  color?: string
  isGroup?: boolean
  transition?: string
}

export interface SetThemeOptions {
  color?: string | null
  name?: string
  isGroup?: boolean
  transition?: string
  dark?: boolean
}

/**
 * The stored "theme" record with only the fields of the expected form: a value that is not a
 * record reads as an empty one, and a colour that is not "#rrggbb" is dropped rather than
 * mixed into "#NaN" shades.
 */
export function readStoredTheme(): ThemeSettings {
  const value = storage.get(THEME_KEY)
  const record: ThemeSettings = {}
  if (!value || typeof value !== 'object' || Array.isArray(value)) return record
  if (typeof value.name === 'string') record.name = value.name
  if (isHexColor(value.color)) record.color = value.color
  if (typeof value.isGroup === 'boolean') record.isGroup = value.isGroup
  if ((TRANSITIONS as readonly unknown[]).includes(value.transition)) record.transition = value.transition
  return record
}

let options: ThemeOptions = { name: DEFAULT_THEME_NAME, list: [...builtInThemes] }

/** The plugin's options (default theme name and list), handed over before the store is created. */
export function setThemeOptions(value?: Partial<ThemeOptions>): void {
  options = {
    name: typeof value?.name === 'string' ? value.name : DEFAULT_THEME_NAME,
    list: Array.isArray(value?.list) ? value.list : [...builtInThemes],
  }
}

export const useThemeStore = defineStore('theme', () => {
  const app = useAppStore()
  const isDark = useDarkMode()
  const themes: ThemeEntry[] = options.list
  const findTheme = (name?: string) => themes.find((e) => e.name === name)

  const stored = readStoredTheme()
  const theme = reactive<ThemeSettings>({
    isGroup: app.info.menu.isGroup,
    transition: app.info.router.transition,
    ...stored,
  })
  // A record with neither a usable colour nor a known theme would leave the widget library's
  // own blue; start from the default theme instead. The colour is filled in from the theme, so
  // that the drawer's check mark and colour picker (and with them the shades recomputed by the
  // dark switch) start from the colour in force.
  if (!theme.color && !findTheme(theme.name)) theme.name = options.name
  if (!theme.color) theme.color = findTheme(theme.name)?.color

  /** Applies what it is given and writes the stored record; the store's `theme` is left alone. */
  function setTheme({ color, name, isGroup, transition, dark }: SetThemeOptions = {}): void {
    if (typeof dark === 'boolean') isDark.value = dark

    const record = readStoredTheme()
    let chosen = isHexColor(color) ? color : undefined

    if (name !== undefined) {
      const found = findTheme(name)
      if (found && !chosen && isHexColor(found.color)) chosen = found.color
      record.name = name
    }
    if (chosen) {
      applyPrimaryColor(chosen, isDark.value)
      record.color = chosen
    }
    if (typeof isGroup === 'boolean') {
      record.isGroup = isGroup
      app.set({ menu: { isGroup } })
    }
    if (typeof transition === 'string') {
      record.transition = transition
      app.set({ router: { transition } })
    }
    storage.set(THEME_KEY, record)
  }

  // The stored colour (a custom one too), grouping and transition are in force before mounting.
  setTheme({ ...theme })

  return { theme, themes, isDark, setTheme, changeDark }
})
