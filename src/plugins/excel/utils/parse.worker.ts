// Parses one spreadsheet away from the page, so a large or malformed file cannot freeze it and
// whatever the parser does to its own globals stays in this worker.
import { parseSpreadsheet } from './read-sheet'

const scope = self as unknown as { onmessage: ((e: MessageEvent) => void) | null; postMessage(message: unknown): void }

scope.onmessage = (e: MessageEvent<{ bytes: ArrayBuffer; extension: string }>) => {
  try {
    scope.postMessage({ ok: true, sheet: parseSpreadsheet(new Uint8Array(e.data.bytes), e.data.extension) })
  } catch (err: any) {
    scope.postMessage({ ok: false, error: String(err?.message ?? err) })
  }
}
