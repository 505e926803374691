// One file to the server ("local") or straight to a cloud store with the credentials the server
// hands out. Local uploads go through the console's client (token, chosen system, base path);
// cloud uploads through a bare client, so neither the token nor the console's reaction to the
// server's statuses reaches a store.
import axios, { type AxiosProgressEvent, type AxiosRequestConfig } from 'axios'
import { ElMessage } from 'element-plus'
import { v4 as uuidv4 } from 'uuid'
import { service } from '/@/service'
import { t } from '/#/i18n'
import { uploadOptions } from '../options'
import { isHttpUrl } from './address'
import { pathJoin } from './kinds'
import { cloudTarget, credentialsRequest, parseUploadMode, progressPercent, uploadForm, UploadReplyError } from './targets'

export const UPLOAD_TIMEOUT_MS = 600_000
const LOCAL_UPLOAD_PATH = '/admin/base/comm/upload'

export interface UploadResult {
  /** The object key, percent-encoded as a whole. */
  key: string
  url: string
  /** 32 lower-case hexadecimal digits, fresh for every file. */
  fileId: string
}

export interface UploadOptions {
  prefixPath?: string
  /** Whole percentages while sending, and 100 at the end. */
  onProgress?: (percent: number) => void
  /** Aborting ends the upload quietly (the tile that started it is gone). */
  signal?: AbortSignal
  timeout?: number
}

const cloudHttp = axios.create()

/** Error text of a store's refusal: its own message when the reply carries one. */
export function storeErrorMessage(err: any): string {
  const body = err?.response?.data
  if (typeof body === 'string') {
    const m = /<Message>([^<]*)<\/Message>/i.exec(body)
    if (m && m[1].trim()) return `${err.response.status} ${m[1].trim()}`
  } else if (body && typeof body === 'object') {
    const m = body.error ?? body.message
    if (typeof m === 'string' && m) return `${err.response.status} ${m}`
  }
  return String(err?.message ?? err)
}

function isAbort(err: any): boolean {
  return axios.isCancel(err) || err?.name === 'CanceledError' || err?.code === 'ERR_CANCELED'
}

/** The upload mode; a failure is shown ("文件上传失败") and logged. */
async function askMode() {
  try {
    return parseUploadMode(await service.base.comm.uploadMode())
  } catch (err: any) {
    ElMessage.error(t('文件上传失败'))
    console.error('[upload]', err)
    throw err instanceof UploadReplyError || !err?.message ? new Error(t('文件上传失败')) : err
  }
}

/** The store's target; a failure rejects without a message of its own (the tile shows it). */
async function askTarget(type: string, key: string) {
  // The same operation answers every store; aws and minio sign one key, so it takes a body.
  const ask = service.base.comm.upload as unknown as (body: Record<string, string>) => Promise<unknown>
  const reply = await ask(credentialsRequest(type, key))
  try {
    return cloudTarget(type, reply)
  } catch (err) {
    console.error('[upload]', err)
    throw new Error(t('文件上传失败'))
  }
}

/** A file's name as the last part of its object key: a path separator in it ("../x", "a\\b")
 * would lead the key out of its folder wherever a store or server takes keys for paths. */
export function keyName(name: string): string {
  return String(name ?? '').replace(/[/\\]/g, '_')
}

/** The stored file's address as the server or store gives it: only an http(s) address is ever
 * passed on, as it is shown, linked and saved elsewhere. */
function storedAddress(address: unknown): string {
  if (!isHttpUrl(address)) throw new UploadReplyError(`the stored file's address is no http(s) address: ${String(address).slice(0, 200)}`)
  return address
}

export async function toUpload(file: File, options: UploadOptions = {}): Promise<UploadResult> {
  const { prefixPath, onProgress, signal, timeout = UPLOAD_TIMEOUT_MS } = { prefixPath: uploadOptions().prefixPath, ...options }
  const fileId = uuidv4().replace(/-/g, '')
  const own = `${fileId}_${keyName(file.name)}`

  const mode = await askMode()
  const key = mode.mode === 'local' ? own : pathJoin(prefixPath ?? '', own)
  const target = mode.mode === 'local' ? null : await askTarget(mode.type, key)

  let last = -1
  const transfer = {
    timeout,
    signal,
    onUploadProgress: (e: AxiosProgressEvent) => {
      last = progressPercent(e.loaded, e.total)
      onProgress?.(last)
    },
  }

  let url: string
  try {
    if (!target) {
      const reply = await service.request({
        url: LOCAL_UPLOAD_PATH,
        method: 'POST',
        data: uploadForm(key, file),
        headers: { 'Content-Type': 'multipart/form-data' },
        NProgress: false,
        ...transfer,
      })
      url = storedAddress(reply)
    } else {
      const send: AxiosRequestConfig = target.put
        ? { url: target.address, method: 'PUT', data: file, headers: { 'Content-Type': file.type || 'application/octet-stream' } }
        : { url: target.address, method: 'POST', data: uploadForm(key, file, target.fields), headers: { 'Content-Type': 'multipart/form-data' } }
      await cloudHttp.request({ ...send, ...transfer })
      url = storedAddress(pathJoin(target.preview ?? target.address, encodeURIComponent(key)))
    }
  } catch (err: any) {
    if (isAbort(err)) throw err
    if (err instanceof UploadReplyError) {
      console.error('[upload]', err)
      ElMessage.error(t('文件上传失败'))
      throw new Error(t('文件上传失败'))
    }
    const message = storeErrorMessage(err)
    ElMessage.error(message)
    throw new Error(message)
  }

  if (last !== 100) onProgress?.(100)
  return { key: encodeURIComponent(key), url, fileId }
}
