// For tests: small workbooks written in memory, in any format the reader takes, with number
// formats and parts of the package changed where a test needs what a spreadsheet program writes.
import { crc32, deflateRawSync } from 'node:zlib'
import * as XLSX from 'xlsx'
import { parseSpreadsheet, type SheetLimits } from '../utils/read-sheet'
import { unpackRows, type ParsedSheet } from '../utils/sheet-rows'

export type Cells = (string | number | boolean | Date | null | XLSX.CellObject)[][]

/** A sheet from rows of values; a record is a cell as it stands (for a number format, `z`). */
export function sheet(rows: Cells): XLSX.WorkSheet {
  const ws = XLSX.utils.aoa_to_sheet(rows.map((row) => row.map((v) => (v && typeof v === 'object' && !(v instanceof Date) ? null : v))), { cellDates: true })
  rows.forEach((row, r) =>
    row.forEach((v, c) => {
      if (v && typeof v === 'object' && !(v instanceof Date)) ws[XLSX.utils.encode_cell({ r, c })] = v
    }),
  )
  return ws
}

export function workbook(sheets: Record<string, Cells>, bookType: XLSX.BookType = 'xlsx', props?: XLSX.WorkBook['Workbook']): Uint8Array {
  const book = XLSX.utils.book_new()
  for (const [name, rows] of Object.entries(sheets)) XLSX.utils.book_append_sheet(book, sheet(rows), name)
  if (props) book.Workbook = { ...book.Workbook, ...props }
  return new Uint8Array(XLSX.write(book, { type: 'array', bookType }))
}

/** The same zip package with one part's text changed. */
export function editPart(zipBytes: Uint8Array, part: string, edit: (xml: string) => string): Uint8Array {
  const zip = XLSX.CFB.read(zipBytes, { type: 'array' })
  const entry = XLSX.CFB.find(zip, '/' + part)
  if (!entry) throw new Error(`no part ${part}`)
  XLSX.CFB.utils.cfb_add(zip, '/' + part, new TextEncoder().encode(edit(new TextDecoder().decode(entry.content as Uint8Array))))
  return new Uint8Array(XLSX.CFB.write(zip, { type: 'array', fileType: 'zip' }) as ArrayBuffer)
}

/** A part given already deflated, with the size and checksum its headers state. */
export interface DeflatedPart {
  deflated: Uint8Array
  size: number
  crc: number
}

/** The parts of a zip package, by name. */
export function zipParts(zipBytes: Uint8Array): Map<string, Uint8Array | DeflatedPart> {
  const zip = XLSX.CFB.read(zipBytes, { type: 'array' })
  const parts = new Map<string, Uint8Array | DeflatedPart>()
  zip.FileIndex.forEach((entry: { type: number; content: unknown }, i: number) => {
    const name = zip.FullPaths[i].replace(/^[^/]*\//, '')
    if (entry.type === 2 && !name.startsWith('\x01')) parts.set(name, Uint8Array.from(entry.content as ArrayLike<number>))
  })
  return parts
}

/** A zip package of the given parts, each deflated (the library's own writer slows down with
 * thousands of parts). With `descriptor`, local headers carry no sizes and a data descriptor
 * follows each part, as streaming writers make them. */
export function writeZip(parts: Map<string, Uint8Array | DeflatedPart>, { descriptor = false } = {}): Uint8Array {
  const local: Uint8Array[] = []
  const central: Uint8Array[] = []
  let offset = 0
  for (const [name, content] of parts as Map<string, any>) {
    const raw = !('deflated' in content)
    const data: Uint8Array = raw ? deflateRawSync(content) : content.deflated
    const size: number = raw ? content.length : content.size
    const crc: number = raw ? crc32(content) : content.crc
    const nameBytes = new TextEncoder().encode(name)
    const header = (central: boolean) => {
      const view = new DataView(new ArrayBuffer((central ? 46 : 30) + nameBytes.length))
      let at = 0
      const u16 = (v: number) => (view.setUint16(at, v, true), (at += 2))
      const u32 = (v: number) => (view.setUint32(at, v >>> 0, true), (at += 4))
      const sizes = central || !descriptor
      u32(central ? 0x02014b50 : 0x04034b50)
      if (central) u16(20)
      u16(20), u16(descriptor ? 8 : 0), u16(8), u16(0), u16(0x21), u32(sizes ? crc : 0), u32(sizes ? data.length : 0), u32(sizes ? size : 0)
      u16(nameBytes.length), u16(0)
      if (central) u16(0), u16(0), u16(0), u32(0), u32(offset)
      new Uint8Array(view.buffer).set(nameBytes, at)
      return new Uint8Array(view.buffer)
    }
    const head = header(false)
    const tail = new DataView(new ArrayBuffer(descriptor ? 16 : 0))
    if (descriptor) [0x08074b50, crc, data.length, size].forEach((v, i) => tail.setUint32(i * 4, v >>> 0, true))
    local.push(head, data, new Uint8Array(tail.buffer))
    central.push(header(true))
    offset += head.length + data.length + tail.byteLength
  }
  const directory = central.reduce((n, c) => n + c.length, 0)
  const end = new DataView(new ArrayBuffer(22))
  end.setUint32(0, 0x06054b50, true)
  end.setUint16(8, parts.size, true)
  end.setUint16(10, parts.size, true)
  end.setUint32(12, directory, true)
  end.setUint32(16, offset, true)
  return new Uint8Array(Buffer.concat([...local, ...central, new Uint8Array(end.buffer)]))
}

/** A workbook of `count` sheets, each a header "n" and its own number. */
export function manySheets(count: number): Uint8Array {
  const parts = zipParts(workbook({ s0: [['n'], [0]] }))
  const text = (name: string) => new TextDecoder().decode(parts.get(name) as Uint8Array)
  const put = (name: string, value: string) => parts.set(name, new TextEncoder().encode(value))
  const first = text('xl/worksheets/sheet1.xml')
  const ids = Array.from({ length: count }, (_, i) => i + 1)
  for (const i of ids.slice(1)) put(`xl/worksheets/sheet${i}.xml`, first.replace(/<v>0<\/v>/, `<v>${i - 1}</v>`))
  put('xl/workbook.xml', text('xl/workbook.xml').replace(/<sheets>.*<\/sheets>/s, `<sheets>${ids.map((i) => `<sheet name="s${i - 1}" sheetId="${i}" r:id="rId${1000 + i}"/>`).join('')}</sheets>`))
  const rels = ids.map((i) => `<Relationship Id="rId${1000 + i}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet${i}.xml"/>`)
  put('xl/_rels/workbook.xml.rels', text('xl/_rels/workbook.xml.rels').replace('</Relationships>', rels.join('') + '</Relationships>'))
  const types = ids.slice(1).map((i) => `<Override PartName="/xl/worksheets/sheet${i}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>`)
  put('[Content_Types].xml', text('[Content_Types].xml').replace('</Types>', types.join('') + '</Types>'))
  return writeZip(parts)
}

/** The import table of a file's bytes, as the page gets it. */
export function table(bytes: Uint8Array, extension: string, limits?: SheetLimits): ParsedSheet {
  const packed = parseSpreadsheet(bytes, extension, limits)
  return { header: packed.header, list: unpackRows(packed) }
}
