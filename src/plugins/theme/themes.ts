// The named colour themes. Labels are message keys; the config translates them when it is built.

export interface ThemeEntry {
  name: string
  label: string
  color: string
}

export const DEFAULT_THEME_NAME = 'default'

export const themes: readonly ThemeEntry[] = [
  { name: 'default', label: '默认', color: '#4165d7' },
  { name: 'cuilv', label: '翠绿', color: '#51C21A' },
  { name: 'zitan', label: '紫檀', color: '#d0378d' },
  { name: 'jincheng', label: '金橙', color: '#FFA500' },
  { name: 'yingtao', label: '樱桃', color: '#FF69B4' },
  { name: 'bohe', label: '薄荷', color: '#3EB489' },
  { name: 'qinghui', label: '青灰', color: '#708090' },
  { name: 'shanhu', label: '珊瑚', color: '#FF4500' },
]

/** The theme plugin's options: the default theme's name and the list. */
export interface ThemeOptions {
  name: string
  list: ThemeEntry[]
}
