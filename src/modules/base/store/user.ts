// The signed-in operator: the token pair and the user record, mirrored in local storage.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { storage } from '/@/utils/storage'
import { service } from '/@/service'
import type { PersonRecord, TokenPair } from '/@/service/types'
import { currentRouter, toLoginPage } from '../router/current'

export type { TokenPair }

/** The avatar the console shows for every user. */
export const DEFAULT_AVATAR = '/logo.svg'

/** Fields of the server's user record that never belong in local storage. */
const SECRET_FIELDS = ['password', 'passwordV', 'socketId']

export interface UserInfo {
  name?: string
  nickName?: string
  email?: string
  headImg?: string
  type?: string
  projectIdentifier?: string
  projectLanguage?: string[]
  [key: string]: unknown
}

/** Adds the fields the console derives from the user's name. */
export function deriveUserInfo(record: PersonRecord): UserInfo {
  const out: UserInfo = { ...record }
  for (const k of SECRET_FIELDS) delete out[k]
  const name = out.name
  if (typeof name === 'string') {
    if (name.includes('-')) out.type = name.split('-')[0]
    if (name.includes('_')) {
      const [first, ...rest] = name.split('_')
      out.projectIdentifier = first
      out.projectLanguage = rest
    }
  }
  out.headImg = DEFAULT_AVATAR
  return out
}

function readInfo(): UserInfo | null {
  const v = storage.get('userInfo')
  return v && typeof v === 'object' && !Array.isArray(v) ? v : null
}

function readToken(): string {
  const v = storage.get('token')
  return typeof v === 'string' ? v : ''
}

export const useUserStore = defineStore('user', () => {
  const token = ref<string>(readToken())
  const info = ref<UserInfo | null>(readInfo())

  function setToken(data: TokenPair) {
    token.value = data.token
    storage.set('token', data.token, data.expire)
    storage.set('refreshToken', data.refreshToken, data.refreshExpire)
  }

  async function refreshToken(): Promise<string> {
    try {
      const res = await service.base.open.refreshToken({ refreshToken: storage.get('refreshToken') })
      if (!res || typeof res.token !== 'string') throw { message: 'Invalid token reply' }
      setToken(res)
      return res.token
    } catch (err) {
      logout()
      throw err
    }
  }

  function set(value: PersonRecord) {
    info.value = deriveUserInfo(value)
    storage.set('userInfo', info.value)
  }

  async function get(): Promise<UserInfo> {
    const res = await service.base.comm.person()
    set(res ?? {})
    return info.value as UserInfo
  }

  function clear() {
    storage.remove('userInfo')
    storage.remove('token')
    token.value = ''
    info.value = null
  }

  /** Signs out locally: the refresh token goes too, so nothing can renew the session. */
  function logout() {
    clear()
    storage.remove('refreshToken')
    currentRouter()?.clear()
    toLoginPage()
  }

  return { token, info, setToken, refreshToken, set, get, clear, logout }
})
