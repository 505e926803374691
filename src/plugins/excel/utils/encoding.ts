// The text encoding of a CSV file: a byte-order mark that the rest of the file agrees with, or
// valid UTF-8, decide at once; otherwise the detector's guess, with GB18030 for the short legacy
// Chinese files it cannot tell apart.
import chardet from 'chardet'

// Longest marks first: the UTF-32 little-endian mark begins with the UTF-16 one.
const BOMS: [number[], string][] = [
  [[0xff, 0xfe, 0x00, 0x00], 'utf-32le'],
  [[0x00, 0x00, 0xfe, 0xff], 'utf-32be'],
  [[0xef, 0xbb, 0xbf], 'utf-8'],
  [[0xff, 0xfe], 'utf-16le'],
  [[0xfe, 0xff], 'utf-16be'],
  [[0x84, 0x31, 0x95, 0x33], 'gb18030'],
]

/** UTF-32, which TextDecoder lacks; throws on a code point that cannot be. */
function decodeUtf32(bytes: Uint8Array, littleEndian: boolean): string {
  if (bytes.length % 4) throw new TypeError('utf-32: length')
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  const parts: string[] = []
  const chunk: number[] = []
  for (let i = 0; i < bytes.length; i += 4) {
    const point = view.getUint32(i, littleEndian)
    if (point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) throw new TypeError('utf-32: code point')
    chunk.push(point)
    if (chunk.length === 8192) parts.push(String.fromCodePoint(...chunk.splice(0)))
  }
  parts.push(String.fromCodePoint(...chunk))
  return parts.join('')
}

function decodeWith(bytes: Uint8Array, label: string, fatal: boolean): string {
  if (label === 'utf-32le' || label === 'utf-32be') return decodeUtf32(bytes, label === 'utf-32le')
  return new TextDecoder(label, { fatal, ignoreBOM: true }).decode(bytes)
}

function decodes(bytes: Uint8Array, label: string): boolean {
  try {
    decodeWith(bytes, label, true)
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

function guess(bytes: Uint8Array): string {
  if (decodes(bytes, 'utf-8')) return 'utf-8'
  const guesses = chardet.analyse(bytes)
  const best = guesses[0]
  if (best && best.confidence >= 50 && supported(best.name) && decodes(bytes, best.name)) return best.name.toLowerCase()
  if (decodes(bytes, 'gb18030')) return 'gb18030'
  const usable = guesses.find((g) => supported(g.name))
  return usable ? usable.name.toLowerCase() : 'gb18030'
}

/** The byte-order mark the file starts with, when the rest of the file is in that encoding. */
function markOf(bytes: Uint8Array): { label: string; length: number } | undefined {
  for (const [mark, label] of BOMS) {
    if (!mark.every((b, i) => bytes[i] === b)) continue
    if (decodes(bytes.subarray(mark.length), label)) return { label, length: mark.length }
  }
  return undefined
}

/** A label TextDecoder understands (or "utf-32le"/"utf-32be"). */
export function detectEncoding(bytes: Uint8Array): string {
  return markOf(bytes)?.label ?? guess(bytes)
}

/** The file's text, without any byte-order mark. A mark the rest of the file belies is dropped and the encoding guessed. */
export function decodeText(bytes: Uint8Array): string {
  const mark = markOf(bytes)
  if (mark) return decodeWith(bytes.subarray(mark.length), mark.label, false)
  const belied = BOMS.find(([bom]) => bom.every((b, i) => bytes[i] === b))
  const body = belied ? bytes.subarray(belied[0].length) : bytes
  return decodeWith(body, guess(body), false).replace(/^\uFEFF/, '')
}
