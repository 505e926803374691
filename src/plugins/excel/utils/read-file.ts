// Reads a chosen spreadsheet for the import: refuses other kinds and files over the size limit,
// then parses it in a worker (on the page itself where workers are missing).
import { t } from '/#/i18n'
import { parseSpreadsheet, sheetExtension, SPREADSHEET_EXTENSIONS, type ParsedSheet } from './read-sheet'

/** A worker that has not answered by then is ended. */
export const PARSE_TIMEOUT_MS = 60_000

export class SheetReadError extends Error {}

function formatError(name: string, error: string) {
  return new SheetReadError(t('{file}文件格式错误：{error}', { file: name, error }))
}

function parseInWorker(bytes: ArrayBuffer, extension: string, timeout: number): Promise<ParsedSheet> {
  return new Promise((resolve, reject) => {
    let worker: Worker
    try {
      worker = new Worker(new URL('./parse.worker.ts', import.meta.url), { type: 'module' })
    } catch {
      return resolve(parseSpreadsheet(new Uint8Array(bytes), extension))
    }
    let answered = false
    const timer = setTimeout(() => {
      worker.terminate()
      reject(new Error('timeout'))
    }, timeout)
    worker.onmessage = (e) => {
      answered = true
      clearTimeout(timer)
      worker.terminate()
      if (e.data?.ok) resolve(e.data.sheet)
      else reject(new Error(e.data?.error ?? 'unreadable'))
    }
    // A worker that cannot even start (no module workers here) leaves the work to the page.
    worker.onerror = (e) => {
      e.preventDefault?.()
      clearTimeout(timer)
      worker.terminate()
      if (answered) return
      try {
        resolve(parseSpreadsheet(new Uint8Array(bytes), extension))
      } catch (err) {
        reject(err)
      }
    }
    worker.postMessage({ bytes, extension }, [bytes])
  })
}

function readBytes(file: Blob): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader()
    reader.onload = () => resolve(reader.result as ArrayBuffer)
    reader.onerror = () => reject(reader.error)
    reader.readAsArrayBuffer(file)
  })
}

export interface ReadOptions {
  /** Largest file in MB: a file of this size or more is refused. */
  limitSize: number
  /** Why a sheet without rows is refused, in the operator's language. */
  emptyText?: string
  timeout?: number
}

/** The file's rows and headers, or a SheetReadError with a message for the operator. */
export async function readSpreadsheet(file: File, { limitSize, emptyText = 'No Data', timeout = PARSE_TIMEOUT_MS }: ReadOptions): Promise<ParsedSheet> {
  const extension = sheetExtension(file.name)
  if (!SPREADSHEET_EXTENSIONS.includes(extension)) throw formatError(file.name, extension ? `.${extension}` : '?')
  if (file.size / 1024 / 1024 >= limitSize) throw new SheetReadError(t('上传文件大小不能超过 {n}MB!', { n: limitSize }))
  const bytes = await readBytes(file)
  let sheet: ParsedSheet
  try {
    sheet = typeof Worker === 'undefined' ? parseSpreadsheet(new Uint8Array(bytes), extension) : await parseInWorker(bytes, extension, timeout)
  } catch (err: any) {
    throw formatError(file.name, String(err?.message ?? err))
  }
  if (sheet.list.length === 0) throw formatError(file.name, emptyText)
  return sheet
}
