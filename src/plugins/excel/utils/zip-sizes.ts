// The unpacked size of a zip package (xlsx, ods …), read from its central directory before any
// part is inflated. The workbook reader inflates each part into a buffer as large as the part's
// local header says, and without a size there (parts written with a trailing descriptor) it grows
// the buffer for as long as the data goes on: so every local header is given the size of the
// central directory, and the directory's total is what a caller bounds.

const END = 0x06054b50
const CENTRAL = 0x02014b50
const LOCAL = 0x04034b50
const UNKNOWN = 0xffffffff

/** Thrown for a package whose directory cannot be trusted at all (zip64 sizes, broken offsets). */
export class ZipSizeError extends Error {}

function endRecord(view: DataView): number {
  // The end record is the last 22 bytes, or sits before a comment of at most 65,535 bytes.
  for (let at = view.byteLength - 22; at >= Math.max(0, view.byteLength - 22 - 0xffff); at--) {
    if (view.getUint32(at, true) === END) return at
  }
  return -1
}

/**
 * The sum of the parts' unpacked sizes, or undefined for bytes that are no zip package. Local
 * headers that state other sizes than the directory are set to the directory's (in `bytes`).
 */
export function unzippedSize(bytes: Uint8Array): number | undefined {
  if (bytes.length < 22 || bytes[0] !== 0x50 || bytes[1] !== 0x4b) return undefined
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  const end = endRecord(view)
  if (end < 0) return undefined
  const count = view.getUint16(end + 10, true)
  let at = view.getUint32(end + 16, true)
  let total = 0
  for (let i = 0; i < count; i++) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== CENTRAL) throw new ZipSizeError('zip: central directory')
    const packed = view.getUint32(at + 20, true)
    const size = view.getUint32(at + 24, true)
    if (packed === UNKNOWN || size === UNKNOWN) throw new ZipSizeError('zip: zip64')
    total += size
    const local = view.getUint32(at + 42, true)
    if (local + 30 > bytes.length || view.getUint32(local, true) !== LOCAL) throw new ZipSizeError('zip: local header')
    if (view.getUint32(local + 22, true) !== size || view.getUint32(local + 18, true) !== packed) {
      view.setUint32(local + 18, packed, true)
      view.setUint32(local + 22, size, true)
    }
    at += 46 + view.getUint16(at + 28, true) + view.getUint16(at + 30, true) + view.getUint16(at + 32, true)
  }
  return total
}
