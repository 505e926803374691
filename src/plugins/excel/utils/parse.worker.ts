// Parses one spreadsheet away from the page, so a large or malformed file cannot freeze it and
// whatever the parser does to its own globals stays in this worker. The packed cell offsets are
// transferred, not copied.
import { parseSpreadsheet, SheetLimitError, type SheetLimits } from './read-sheet'

export interface ParseRequest {
  bytes: ArrayBuffer
  extension: string
  limits?: SheetLimits
}

const scope = self as unknown as { onmessage: ((e: MessageEvent) => void) | null; postMessage(message: unknown, transfer?: Transferable[]): void }

scope.onmessage = (e: MessageEvent<ParseRequest>) => {
  try {
    const sheet = parseSpreadsheet(new Uint8Array(e.data.bytes), e.data.extension, e.data.limits)
    scope.postMessage({ ok: true, sheet }, [sheet.ends.buffer])
  } catch (err: any) {
    if (err instanceof SheetLimitError) scope.postMessage({ ok: false, limit: err.limit, max: err.max })
    else scope.postMessage({ ok: false, error: String(err?.message ?? err) })
  }
}
