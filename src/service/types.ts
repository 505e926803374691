// Replies and requests of the server's own operations (sign-in, tokens, the user's record and
// menus), as the catalogue's operations type them.

/** The token pair of a sign-in or a refresh; lifetimes in seconds. */
export interface TokenPair {
  token: string
  expire: number
  refreshToken: string
  refreshExpire: number
}

export interface LoginForm {
  username: string
  password: string
  captchaId: string
  verifyCode: string
}

/** A captcha: its id and the picture (a data address, or SVG text from older servers). */
export interface Captcha {
  captchaId: string
  data: string
}

/** 0 directory, 1 menu, 2 button (a permission entry, never a route). */
export type MenuType = 0 | 1 | 2

/** The fields a menu record and the console's route entry made of it share. */
export interface MenuFields {
  id: number
  parentId?: number | null
  name: string
  router?: string | null
  perms?: string | null
  type: MenuType
  icon?: string | null
  orderNum?: number | null
  viewPath?: string | null
  keepAlive?: boolean | number | null
  badge?: string | null
  badgeColor?: string | null
  [field: string]: unknown
}

/** A menu record of the server's "permmenu" reply. */
export interface MenuRecord extends MenuFields {
  isShow?: boolean | number | null
  meta?: Record<string, unknown> | null
}

export interface PermMenuReply {
  menus?: MenuRecord[]
  perms?: string[]
}

/** The signed-in user's record as the server sends it. */
export type PersonRecord = Record<string, unknown>

/** What the personal page may change. */
export interface PersonUpdate {
  nickName?: string
  headImg?: string
  password?: string
  oldPassword?: string
}
