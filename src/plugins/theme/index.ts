// Colour themes and dark mode.
export { useThemeStore, readStoredTheme, setThemeOptions, THEME_KEY } from './store'
export type { ThemeSettings, SetThemeOptions } from './store'
export { mixColor, primaryShades, applyPrimaryColor, isHexColor } from './color'
export { changeDark, useDarkMode } from './dark'
export { themes, DEFAULT_THEME_NAME } from './themes'
export type { ThemeEntry, ThemeOptions } from './themes'
export { useThemeTool } from './tool'
