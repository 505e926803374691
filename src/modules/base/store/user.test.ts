import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { storage } from '/@/utils/storage'
import { service } from '/@/service'
import { deriveUserInfo, useUserStore, DEFAULT_AVATAR } from './user'

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})

describe('user store', () => {
  it.each([
    ['demo_zhCN_enUS', { projectIdentifier: 'demo', projectLanguage: ['zhCN', 'enUS'] }],
    ['ops-team-a', { type: 'ops' }],
    ['plain', {}],
  ])('derives fields from the name %s', (name, expected) => {
    const info = deriveUserInfo({ name, headImg: 'real.png', password: 'p', passwordV: 2, socketId: 's' })
    expect(info).toEqual({ name, headImg: DEFAULT_AVATAR, ...expected })
    expect(deriveUserInfo({}).type).toBeUndefined()
  })

  it('setToken stores the pair with lifetimes; clear keeps the refresh token; logout drops it too', () => {
    vi.useFakeTimers({ now: 1000, toFake: ['Date'] })
    const user = useUserStore()
    user.setToken({ token: 'T', expire: 10, refreshToken: 'R', refreshExpire: 20 })
    user.set({ name: 'x' })
    expect(storage.get('token')).toBe('T')
    expect(storage.getExpiration('token')).toBe(11_000)
    expect(storage.getExpiration('refreshToken')).toBe(21_000)
    user.clear()
    expect([storage.get('token'), storage.get('userInfo'), storage.get('token_deadtime')]).toEqual([undefined, undefined, undefined])
    expect(storage.get('refreshToken')).toBe('R')
    user.setToken({ token: 'T', expire: 10, refreshToken: 'R', refreshExpire: 20 })
    user.logout()
    expect(storage.info()).toEqual({})
    expect(user.token).toBe('')
    vi.useRealTimers()
  })

  it('refreshToken stores the new pair, or logs out and fails', async () => {
    const user = useUserStore()
    storage.set('refreshToken', 'R', 100)
    const refresh = vi.spyOn(service.base.open, 'refreshToken').mockResolvedValue({ token: 'N', expire: 10, refreshToken: 'R2', refreshExpire: 20 })
    await expect(user.refreshToken()).resolves.toBe('N')
    expect(refresh).toHaveBeenCalledWith({ refreshToken: 'R' })
    expect(storage.get('refreshToken')).toBe('R2')
    refresh.mockRejectedValueOnce({ message: 'no' })
    await expect(user.refreshToken()).rejects.toEqual({ message: 'no' })
    expect(storage.get('refreshToken')).toBeUndefined()
    expect(user.token).toBe('')
  })

  it('starts from local storage and ignores malformed values', () => {
    localStorage.setItem('token', '{"a":1}')
    localStorage.setItem('userInfo', '"text"')
    const user = useUserStore()
    expect(user.token).toBe('')
    expect(user.info).toBeNull()
  })
})
