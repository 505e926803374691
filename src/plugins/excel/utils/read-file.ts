// Reads a chosen spreadsheet for the import: refuses files over the size limit, then parses it in
// a worker (on the page itself where workers are missing) and rebuilds the rows from what the
// worker hands over, a slice per task.
import { t } from '/#/i18n'
import { parseSpreadsheet, sheetExtension, SHEET_LIMITS, SheetLimitError, type PackedSheet, type SheetLimits } from './read-sheet'
import { unpackRowsInSlices, type ParsedSheet } from './sheet-rows'

/** A worker that has not answered by then is ended. */
export const PARSE_TIMEOUT_MS = 60_000

export class SheetReadError extends Error {}

function formatError(name: string, error: string) {
  return new SheetReadError(t('{file}文件格式错误：{error}', { file: name, error }))
}

function limitText(limit: keyof SheetLimits, max: number): string {
  if (limit === 'columns') return t('列数不能超过 {n}', { n: max })
  if (limit === 'rows') return t('行数不能超过 {n}', { n: max })
  // Too much text, or a package that unpacks to too much.
  return t('表格内容过多')
}

interface Reader {
  worker: Worker
  /** The worker's script did not load (its error comes once, maybe before any parse). */
  broken: boolean
}

function startReader(): Reader | undefined {
  try {
    const reader: Reader = { worker: new Worker(new URL('./parse.worker.ts', import.meta.url), { type: 'module' }), broken: false }
    reader.worker.addEventListener('error', () => (reader.broken = true))
    return reader
  } catch {
    return undefined
  }
}

// A worker started while the operator is still choosing a file has loaded its parser by then.
let spare: Reader | undefined

/** Starts the worker for the next file ahead of time. */
export function prepareReader() {
  if (typeof Worker !== 'undefined' && !spare) spare = startReader()
}

/** Ends a worker started ahead of time that no file needed. */
export function releaseReader() {
  spare?.worker.terminate()
  spare = undefined
}

function parseInWorker(file: File, bytes: ArrayBuffer, extension: string, limits: SheetLimits, timeout: number): Promise<PackedSheet> {
  const onPage = async () => {
    console.warn('[cl-import-btn] the spreadsheet worker did not start; reading on the page')
    return parseSpreadsheet(new Uint8Array(await readBytes(file)), extension, limits)
  }
  const reader = spare ?? startReader()
  spare = undefined
  if (!reader || reader.broken) {
    reader?.worker.terminate()
    return onPage()
  }
  const { worker } = reader
  return new Promise((resolve, reject) => {
    let settled = false
    const settle = () => {
      settled = true
      clearTimeout(timer)
      worker.terminate()
    }
    const timer = setTimeout(() => {
      settle()
      reject(new Error('timeout'))
    }, timeout)
    worker.onmessage = (e) => {
      settle()
      if (e.data?.ok) resolve(e.data.sheet)
      else if (e.data?.limit) reject(new SheetLimitError(e.data.limit, e.data.max))
      else reject(new Error(e.data?.error ?? 'unreadable'))
    }
    // A worker that cannot even start leaves the work to the page, which reads the file again:
    // the bytes went to the worker without a copy (copying megabytes holds the page).
    worker.onerror = (e) => {
      e.preventDefault?.()
      if (settled) return
      settle()
      onPage().then(resolve, reject)
    }
    worker.postMessage({ bytes, extension, limits }, [bytes])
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
  /** Why a file without any cell is refused, in the operator's language. */
  emptyText?: string
  timeout?: number
  limits?: SheetLimits
}

/** The file's rows and headers, or a SheetReadError with a message for the operator. */
export async function readSpreadsheet(
  file: File,
  { limitSize, emptyText = 'No Data', timeout = PARSE_TIMEOUT_MS, limits = SHEET_LIMITS }: ReadOptions,
): Promise<ParsedSheet> {
  if (file.size / 1024 / 1024 >= limitSize) throw new SheetReadError(t('上传文件大小不能超过 {n}MB!', { n: limitSize }))
  const extension = sheetExtension(file.name)
  const bytes = await readBytes(file)
  let packed: PackedSheet
  try {
    packed = typeof Worker === 'undefined' ? parseSpreadsheet(new Uint8Array(bytes), extension, limits) : await parseInWorker(file, bytes, extension, limits, timeout)
  } catch (err: any) {
    throw formatError(file.name, err instanceof SheetLimitError ? limitText(err.limit, err.max) : String(err?.message ?? err))
  }
  // A header row without data is an empty table; a file without any cell is not a table at all.
  if (packed.header.length === 0 && packed.ends.length === 0) throw formatError(file.name, emptyText)
  return { header: packed.header, list: await unpackRowsInSlices(packed) }
}
