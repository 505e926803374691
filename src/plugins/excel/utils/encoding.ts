// The text encoding of a CSV file: a byte-order mark or valid UTF-8 decide at once; otherwise the
// detector's guess, with GB18030 for the short legacy Chinese files it cannot tell apart.
import chardet from 'chardet'

const BOMS: [number[], string][] = [
  [[0xef, 0xbb, 0xbf], 'utf-8'],
  [[0xff, 0xfe], 'utf-16le'],
  [[0xfe, 0xff], 'utf-16be'],
]

function decodes(bytes: Uint8Array, label: string): boolean {
  try {
    new TextDecoder(label, { fatal: true }).decode(bytes)
    return true
  } catch {
    return false
  }
}

function supported(label: string): boolean {
  try {
    new TextDecoder(label)
    return true
  } catch {
    return false
  }
}

/** A label TextDecoder understands. */
export function detectEncoding(bytes: Uint8Array): string {
  for (const [mark, label] of BOMS) if (mark.every((b, i) => bytes[i] === b)) return label
  if (decodes(bytes, 'utf-8')) return 'utf-8'
  const guesses = chardet.analyse(bytes)
  const best = guesses[0]
  if (best && best.confidence >= 50 && supported(best.name) && decodes(bytes, best.name)) return best.name.toLowerCase()
  if (decodes(bytes, 'gb18030')) return 'gb18030'
  const usable = guesses.find((g) => supported(g.name))
  return usable ? usable.name.toLowerCase() : 'gb18030'
}

export function decodeText(bytes: Uint8Array): string {
  return new TextDecoder(detectEncoding(bytes)).decode(bytes)
}
