// The HTTP client every console request goes through: base address, headers, token refresh with
// its queue, reply envelope and HTTP statuses.
import axios, { AxiosError, type AxiosInstance, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { ElMessage } from 'element-plus'
import { config } from '/@/config'
import { storage } from '/@/utils/storage'
import { currentBaseUrl, targetsChosenServer } from './system'
import { matchesIgnore, progress } from './progress'

export const TIMEOUT_MS = 30000
export const SUCCESS_CODE = 1000

export interface RequestError {
  code?: number
  message: string
}

/** What the client needs from the rest of the console; tests pass their own. */
export interface ClientDeps {
  baseUrl(): string
  locale(): string
  ignoreProgress(): string[]
  token(): string
  refreshToken(): Promise<string>
  logout(): void
  toLogin(): void
  showError(message: string): void
}

export interface ConsoleRequestConfig extends InternalAxiosRequestConfig {
  NProgress?: boolean
  proxy?: any
}

export function createClient(deps: ClientDeps): AxiosInstance {
  const http = axios.create({ timeout: TIMEOUT_MS, withCredentials: false })

  // At most one refresh at a time; requests that need the new token wait here in arrival order.
  let refreshing = false
  let queue: { resolve: (token: string) => void; reject: (err: unknown) => void }[] = []

  http.interceptors.request.use((req: ConsoleRequestConfig) => {
    req.baseURL = deps.baseUrl()
    const url = req.url ?? ''
    if (url && req.NProgress !== false && !matchesIgnore(url, deps.ignoreProgress())) progress.start()

    req.headers.set('language', deps.locale())

    // A request may suppress the token by setting "Authorization" to null.
    const suppressed = req.headers.has('Authorization') && req.headers.get('Authorization') === null
    if (suppressed) req.headers.delete('Authorization')

    const token = deps.token()
    if (!token || suppressed) return req
    // The token only ever goes to the chosen system's server.
    if (!targetsChosenServer(url, req.baseURL)) {
      req.headers.delete('Authorization')
      return req
    }
    req.headers.set('Authorization', token)

    const path = url.split('?')[0]
    if (path.endsWith('eps') || path.endsWith('refreshToken')) return req
    if (!storage.isExpired('token')) return req

    if (storage.isExpired('refreshToken')) {
      deps.showError('登录状态已失效，请重新登录')
      deps.logout()
      return req
    }

    return new Promise<ConsoleRequestConfig>((resolve, reject) => {
      queue.push({
        resolve: (newToken) => {
          req.headers.set('Authorization', newToken)
          resolve(req)
        },
        reject,
      })
      if (!refreshing) {
        refreshing = true
        deps
          .refreshToken()
          .then((newToken) => {
            const waiting = queue
            queue = []
            refreshing = false
            waiting.forEach((w) => w.resolve(newToken))
          })
          .catch((err) => {
            const waiting = queue
            queue = []
            refreshing = false
            const reason: RequestError = { message: (err && err.message) || '登录状态已失效，请重新登录' }
            waiting.forEach((w) => w.reject(reason))
            deps.logout()
          })
      }
    })
  })

  http.interceptors.response.use(
    (res: AxiosResponse) => {
      progress.done()
      const body = res.data
      if (body === undefined || body === null || body === '') return res as any
      if (typeof body === 'string') {
        // A page that was not JSON (for example an HTML page from a wrong address).
        const rt = res.config.responseType
        if (rt === 'text' || rt === 'document') return body
        return Promise.reject({ message: '服务器返回的数据无效' } satisfies RequestError)
      }
      if (typeof body !== 'object' || !('code' in body) || body.code === 0) return body
      if (body.code === SUCCESS_CODE) return body.data
      return Promise.reject({ code: body.code, message: body.message } satisfies RequestError)
    },
    (error: AxiosError<any>) => {
      progress.done()
      const res = error.response
      if (res) {
        switch (res.status) {
          case 401:
            deps.logout()
            break
          case 403:
          case 500:
          case 502:
            console.error(String(res.status), JSON.stringify(res.data, null, 2))
            deps.toLogin()
            break
        }
      }
      const body = res?.data
      const message = body && typeof body === 'object' && typeof body.message === 'string' && body.message ? body.message : error.message
      return Promise.reject({ message } satisfies RequestError)
    },
  )

  return http
}

export function showError(message: string): void {
  ElMessage.error(message)
}

export function defaultLocale(): string {
  return config.i18n.locale
}

export { currentBaseUrl }

/** The text of a failed request ({message}) or of any other error, to show the operator. */
export function errorText(err: unknown): string {
  const text = err && typeof err === 'object' && 'message' in err ? (err as { message: unknown }).message : err
  return text === undefined || text === null ? '' : String(text)
}
