// Settings of the base module's own pieces. Values here are defaults; `setBaseSettings` lets the
// console's configuration replace them at start (before the sign-in page or the router use them).

export interface BaseSettings {
  /** Pass phrase of the system configuration texts. Texts made with "qorta" must keep opening, so
   * that stays the default; a build may set its own. */
  configPassphrase: string
  /** A folder segment ("name/") that menus made for the server's older page template carry in
   * their view paths; the first occurrence is dropped before the view file is looked up. */
  legacyViewFolder: string
  /** How long (ms) a reload after a view file failed to load suppresses another reload. */
  viewReloadWindowMs: number
  /** The key the menu sync sends in "apiKeys" to other systems' menu import; it must equal the key
   * those systems expect. The default is the one existing systems were given, so they keep
   * accepting the sync; an installation sets its own. Never write it to a log. */
  menuSyncKey: string
}

export const baseSettings: BaseSettings = {
  configPassphrase: 'qorta',
  legacyViewFolder: 'legacy/',
  viewReloadWindowMs: 30_000,
  menuSyncKey: '4d1f8e0b6c2a9735e8b0d4f16a2c7e93',
}

export function setBaseSettings(patch: Partial<BaseSettings>): void {
  Object.assign(baseSettings, patch)
}
