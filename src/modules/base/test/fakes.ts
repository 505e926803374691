// Test doubles for the base module's ports.
import { reactive } from 'vue'
import type { AppPort, BasePorts, StoragePort, UserPort } from '../ports'

export function memoryStorage(): StoragePort & { data: Map<string, any>; deadlines: Map<string, number> } {
  const data = new Map<string, any>()
  const deadlines = new Map<string, number>()
  return {
    data,
    deadlines,
    get: (k) => (data.has(k) ? JSON.parse(JSON.stringify(data.get(k))) : undefined),
    set: (k, v, exp) => {
      if (v === undefined) data.delete(k)
      else data.set(k, JSON.parse(JSON.stringify(v)))
      if (exp) deadlines.set(k, Date.now() + exp * 1000)
    },
    remove: (k) => {
      data.delete(k)
      deadlines.delete(k)
    },
    isExpired: (k) => {
      const d = deadlines.get(k)
      return d === undefined || d - Date.now() <= 2000
    },
  }
}

export function fakeUser(storage: StoragePort, over: Partial<UserPort> = {}): UserPort {
  const u: UserPort = reactive({
    token: storage.get('token') ?? '',
    info: storage.get('userInfo') ?? null,
    setToken(pair) {
      u.token = pair.token
      storage.set('token', pair.token, pair.expire)
      storage.set('refreshToken', pair.refreshToken, pair.refreshExpire)
    },
    async get() {
      return u.info
    },
    clear() {
      storage.remove('userInfo')
      storage.remove('token')
      u.token = ''
      u.info = null
    },
    logout() {
      u.clear()
    },
    ...over,
  }) as UserPort
  return u
}

export function fakeApp(over: Partial<AppPort> = {}): AppPort {
  const a: AppPort = reactive({
    info: { menu: { isGroup: false, list: [] }, router: { transition: 'slide', mode: 'history' } },
    isFold: false,
    isFull: false,
    fold(v?: boolean) {
      a.isFold = v === undefined ? !a.isFold : v
    },
    setFull(v: boolean) {
      a.isFull = v
    },
    events: { hasToken: [] as Array<() => unknown> },
    ...over,
  }) as AppPort
  return a
}

export function basePorts(over: Partial<BasePorts> = {}) {
  const storage = memoryStorage()
  const user = fakeUser(storage)
  const app = fakeApp()
  const ports: Partial<BasePorts> = {
    storage,
    useUserStore: () => user,
    useAppStore: () => app,
    service: () => ({}),
    ...over,
  }
  return { storage, user, app, ports }
}
