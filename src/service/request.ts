// The HTTP client every console request goes through: base address, headers, token refresh with
// its queue, reply envelope and HTTP statuses.
import axios, { AxiosError, type AxiosInstance, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios'
import { ElMessage } from 'element-plus'
import { config } from '/@/config'
import { storage } from '/@/utils/storage'
import { currentBaseUrl, targetsChosenServer } from './system'
import { matchesIgnore, progress } from './progress'
import { boundsOf, cutMessage, refusedMessage, shapeReply, type RowBounds, type ShapedReply } from './reply-rows'
import { NotJsonError, isBytes, readReply } from './reply-parse'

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
  /** Renews the token pair; when that fails it has signed out already. */
  refreshToken(): Promise<string>
  logout(): void
  toLogin(): void
  showError(message: string): void
  /** Tells the operator about a reply the page shows only part of (by default a warning message). */
  showWarning?(message: string): void
}

export interface ConsoleRequestConfig extends InternalAxiosRequestConfig {
  NProgress?: boolean
  proxy?: any
  /** The most rows the caller takes from the reply; false: no bound. */
  rows?: number | false
  /** Set by the client: the reply is read as JSON by the client itself, within these bounds. */
  rowBounds?: RowBounds
}

const NOT_JSON = '服务器返回的数据无效'
/** An error reply larger than this is not read for its message. */
const ERROR_BODY_BYTES = 64 * 1024

/**
 * The body of a reply the client reads itself, shaped by the request's row bounds: a page cut to
 * its bound (the rest dropped, with a log line and a message), a list beyond its bound refused
 * with a message.
 */
async function readBody(res: AxiosResponse, warn: (message: string) => void): Promise<unknown> {
  const config = res.config as ConsoleRequestConfig
  const bounds = config.rowBounds ?? {}
  const data: unknown = res.data
  let shaped: ShapedReply
  try {
    if (isBytes(data)) shaped = await readReply(data, bounds)
    else if (typeof data === 'string') shaped = shapeReply(JSON.parse(data), bounds)
    else shaped = shapeReply(data, bounds)
  } catch (err) {
    if (err instanceof NotJsonError || err instanceof SyntaxError) throw { message: NOT_JSON } satisfies RequestError
    throw err
  }
  if (shaped.refused !== undefined) throw { message: refusedMessage(shaped.refused, bounds.list ?? 0) } satisfies RequestError
  if (shaped.dropped) {
    const held = shaped.dropped + (bounds.page ?? 0)
    console.warn(`[request] ${config.url}: the reply holds ${held} rows where at most ${bounds.page} are drawn; the rest is dropped`)
    warn(cutMessage(held, bounds.page ?? 0))
  }
  return shaped.body
}

/** The body of a failed reply the client reads itself, when it is small JSON; else nothing. */
function errorBody(data: unknown): unknown {
  if (!isBytes(data)) return data
  if (data.byteLength === 0 || data.byteLength > ERROR_BODY_BYTES) return undefined
  try {
    return JSON.parse(new TextDecoder().decode(data))
  } catch {
    return undefined
  }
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

    // JSON replies are read by the client, off the page's thread when they are large, and only as
    // many rows as the caller can take come back.
    if (!req.responseType || req.responseType === 'json') {
      req.rowBounds = boundsOf(req.data, req.rows)
      req.responseType = 'arraybuffer'
    }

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
            // The refresh signs out itself when it fails; the waiting requests only fail here.
            waiting.forEach((w) => w.reject(reason))
          })
      }
    })
  })

  http.interceptors.response.use(
    async (res: AxiosResponse) => {
      progress.done()
      const raw = res.data
      if (raw === undefined || raw === null || raw === '' || (isBytes(raw) && raw.byteLength === 0)) return res as any
      const readsJson = !!(res.config as ConsoleRequestConfig).rowBounds
      if (!readsJson && typeof raw === 'string') {
        const rt = res.config.responseType
        if (rt === 'text' || rt === 'document') return raw
        return Promise.reject({ message: NOT_JSON } satisfies RequestError)
      }
      // A page that is not JSON (for example an HTML page from a wrong address) fails here.
      const body: any = readsJson ? await readBody(res, deps.showWarning ?? showWarning) : raw
      if (!body || typeof body !== 'object' || !('code' in body) || body.code === 0) return body
      if (body.code === SUCCESS_CODE) return body.data
      return Promise.reject({ code: body.code, message: body.message } satisfies RequestError)
    },
    (error: AxiosError<any>) => {
      progress.done()
      const res = error.response
      if (res && (res.config as ConsoleRequestConfig | undefined)?.rowBounds) res.data = errorBody(res.data)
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

export function showWarning(message: string): void {
  ElMessage.warning(message)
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
