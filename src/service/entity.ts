// A service of the administration server: its namespace below the base path and its calls.
import type { AxiosInstance } from 'axios'
import { config } from '/@/config'
import { isAbsoluteUrl } from './system'
import type { RequestOptions } from './catalogue/types'

export type { RequestOptions }

let client: AxiosInstance | null = null

/** Installs the HTTP client that every service sends through. */
export function setClient(http: AxiosInstance): void {
  client = http
}

export function getClient(): AxiosInstance {
  if (!client) throw new Error('HTTP client not created')
  return client
}

/** Builds the request URL from the namespace, the base path and the operation's URL. */
export function buildUrl(url: string, namespace?: string, proxy?: boolean): string {
  if (isAbsoluteUrl(url)) return url
  let out = namespace ? namespace + url : url
  if (proxy !== false) out = config.baseUrl + '/' + out.replace(/^\/+/, '')
  return out
}

export class EntityService {
  namespace?: string

  constructor(namespace?: string) {
    if (namespace) this.namespace = namespace
  }

  /** Sends a request below the namespace; resolves with the reply's unwrapped `data`. */
  request<T = unknown>(options: RequestOptions = {}): Promise<T> {
    const { url = '', method = 'GET', proxy, ...rest } = options
    // The client's reply interceptor hands back the envelope's data, not axios' response.
    return getClient().request<T, T>({ ...rest, method, url: buildUrl(url, this.namespace, proxy) })
  }

  list<T = unknown>(data?: unknown, options: Pick<RequestOptions, 'rows'> = {}) {
    return this.request<T>({ ...options, url: '/list', method: 'POST', data })
  }

  page<T = unknown>(data?: unknown, options: Pick<RequestOptions, 'rows'> = {}) {
    return this.request<T>({ ...options, url: '/page', method: 'POST', data })
  }

  info<T = unknown>(params?: unknown) {
    return this.request<T>({ url: '/info', params })
  }

  update<T = unknown>(data?: unknown) {
    return this.request<T>({ url: '/update', method: 'POST', data })
  }

  delete<T = unknown>(data?: unknown) {
    return this.request<T>({ url: '/delete', method: 'POST', data })
  }

  add<T = unknown>(data?: unknown) {
    return this.request<T>({ url: '/add', method: 'POST', data })
  }
}
