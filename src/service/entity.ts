// A service of the administration server: its namespace below the base path and its calls.
import type { AxiosInstance } from 'axios'
import { config } from '/@/config'
import { isAbsoluteUrl } from './system'

export interface RequestOptions {
  url?: string
  method?: string
  data?: any
  params?: any
  headers?: Record<string, any>
  /** false: no base path in front of the URL. */
  proxy?: boolean
  /** false: no progress bar for this request. */
  NProgress?: boolean
  [key: string]: any
}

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

  request(options: RequestOptions = {}): Promise<any> {
    const { url = '', method = 'GET', proxy, ...rest } = options
    return getClient().request({
      ...rest,
      method,
      url: buildUrl(url, this.namespace, proxy),
    } as any)
  }

  list(data?: any) {
    return this.request({ url: '/list', method: 'POST', data })
  }

  page(data?: any) {
    return this.request({ url: '/page', method: 'POST', data })
  }

  info(params?: any) {
    return this.request({ url: '/info', params })
  }

  update(data?: any) {
    return this.request({ url: '/update', method: 'POST', data })
  }

  delete(data?: any) {
    return this.request({ url: '/delete', method: 'POST', data })
  }

  add(data?: any) {
    return this.request({ url: '/add', method: 'POST', data })
  }
}
