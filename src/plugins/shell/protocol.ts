// The names the shell and the console share. The page-side names follow the shell's identity
// record for Zorvik (shell/context/app_identity.cpp: Identity::from_word("zorvik")).

/** Globals and attributes the shell puts on every page it serves. */
export const PAGE = {
  /** The bridge object: invoke, transformCallback, unregisterCallback, metadata. */
  bridge: '__ZORVIK__',
  /** The operating system's information, frozen. */
  osInfo: '__ZORVIK_OS__',
  /** A main-button press on an element with this attribute moves the window… */
  dragRegion: 'data-zorvik-drag-region',
  /** …unless the element lies inside one with this attribute. */
  noDrag: 'data-zorvik-no-drag',
} as const

/** A channel argument is written as this prefix followed by the callback id. */
export const CHANNEL_PREFIX = '__CHANNEL__:'

/** The full name of a service's command: "plugin:store|get". */
export function command(service: string, name: string): string {
  return `plugin:${service}|${name}`
}

/** The console's two windows, as the shell opens them at start. */
export const CONSOLE_WINDOWS = {
  main: { label: 'main', route: '/', width: 1000, height: 800 },
  login: { label: 'login', route: '/login', width: 320, height: 600 },
} as const

/** The shell's store file and the key whose presence means an operator signed in. */
export const STORE_FILE = 'app_data.json'
export const LOGIN_FLAG = 'is_login'
