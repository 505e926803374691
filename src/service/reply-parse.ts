// Reading a reply's JSON and applying its row bounds. A large reply is read on a worker thread, so
// that neither parsing it nor dropping what the page cannot draw holds up the page; only the
// shaped reply comes back. Where no worker can run, the page reads it itself.
import { shapeReply, type RowBounds, type ShapedReply } from './reply-rows'

/** Replies from this size on are read off the page's thread. */
export const OFF_THREAD_BYTES = 256 * 1024

/** Whether a value is an ArrayBuffer (of any realm: a frame's or a test's). */
export function isBytes(value: unknown): value is ArrayBuffer {
  return Object.prototype.toString.call(value) === '[object ArrayBuffer]'
}

/** Thrown for a reply that is not JSON. */
export class NotJsonError extends Error {}

function readHere(bytes: ArrayBuffer, bounds: RowBounds): ShapedReply {
  const text = new TextDecoder().decode(bytes)
  let body: unknown
  try {
    body = JSON.parse(text)
  } catch {
    throw new NotJsonError('not JSON')
  }
  return shapeReply(body, bounds)
}

// The worker's whole program: the shaping function from its own source, and a reader around it.
export const WORKER_SOURCE = `const shapeReply = (${shapeReply.toString()});
self.onmessage = (e) => {
  const { id, bytes, bounds } = e.data;
  let body;
  try { body = JSON.parse(new TextDecoder().decode(bytes)) } catch { self.postMessage({ id, notJson: true }); return }
  try { self.postMessage({ id, shaped: shapeReply(body, bounds) }) } catch (err) { self.postMessage({ id, error: String(err && err.message || err) }) }
};`

interface Job {
  /** The bytes, kept while the worker has not yet shown that it runs (it was sent a copy). */
  bytes?: ArrayBuffer
  bounds: RowBounds
  resolve: (shaped: ShapedReply) => void
  reject: (err: unknown) => void
}

/** The window's reply worker: not started yet (undefined), not available (null), or running. */
let worker: Worker | null | undefined
/** Whether the worker has answered: from then on replies are handed over, not copied. */
let proven = false
const jobs = new Map<number, Job>()
let nextId = 0

function settleHere(job: Job) {
  if (!job.bytes) return job.reject({ message: '返回的数据无法读取' })
  try {
    job.resolve(readHere(job.bytes, job.bounds))
  } catch (err) {
    job.reject(err)
  }
}

/** Stops using the worker: what it still had is read here where the page kept the bytes. */
function giveUp() {
  worker?.terminate()
  worker = null
  const left = [...jobs.values()]
  jobs.clear()
  left.forEach(settleHere)
}

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined' || typeof Blob === 'undefined' || typeof URL?.createObjectURL !== 'function') return null
  try {
    const url = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }))
    const w = new Worker(url)
    w.onmessage = (e: MessageEvent) => {
      const { id, shaped, notJson, error } = e.data ?? {}
      const job = jobs.get(id)
      jobs.delete(id)
      proven = true
      if (!job) return
      if (notJson) job.reject(new NotJsonError('not JSON'))
      else if (error !== undefined) job.reject(new Error(error))
      else job.resolve(shaped)
    }
    // A worker that cannot run (refused by the page's origin, out of memory) leaves its work here.
    w.onerror = (e) => {
      e.preventDefault?.()
      giveUp()
    }
    return w
  } catch {
    return null
  }
}

/**
 * The reply's JSON with its row bounds applied. Large replies are read by the worker, small ones
 * here.
 * Fails with `NotJsonError` for a reply that is not JSON.
 */
export function readReply(bytes: ArrayBuffer, bounds: RowBounds): Promise<ShapedReply> {
  if (bytes.byteLength >= OFF_THREAD_BYTES) {
    if (worker === undefined) worker = startWorker()
    if (worker) {
      const id = ++nextId
      return new Promise<ShapedReply>((resolve, reject) => {
        // Until the worker has answered once, it gets a copy: a worker the page cannot run leaves
        // the bytes here to be read. A proven worker is handed them (no copy on the page's thread).
        jobs.set(id, { bytes: proven ? undefined : bytes, bounds, resolve, reject })
        worker!.postMessage({ id, bytes, bounds }, proven ? [bytes] : [])
      })
    }
  }
  try {
    return Promise.resolve(readHere(bytes, bounds))
  } catch (err) {
    return Promise.reject(err)
  }
}
