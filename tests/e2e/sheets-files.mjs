// Hostile spreadsheet files for the browser tests, made when a test needs them: a workbook whose
// sheet unpacks to hundreds of megabytes from under a megabyte (a zip bomb).
import { crc32, createDeflateRaw, deflateRawSync } from 'node:zlib'
import XLSX from 'xlsx'

/** The parts of a zip package, by name. */
function zipParts(bytes) {
  const zip = XLSX.CFB.read(bytes, { type: 'buffer' })
  const parts = new Map()
  zip.FileIndex.forEach((entry, i) => {
    const name = zip.FullPaths[i].replace(/^[^/]*\//, '')
    if (entry.type === 2 && !name.startsWith('\x01')) parts.set(name, Buffer.from(entry.content))
  })
  return parts
}

/** Deflates `head`, then `unit` `count` times, then `tail`, without ever holding it whole. */
async function deflateRepeated(head, unit, count, tail) {
  const deflate = createDeflateRaw({ level: 9 })
  const out = []
  deflate.on('data', (b) => out.push(b))
  const ended = new Promise((resolve) => deflate.on('end', resolve))
  let crc = 0
  let size = 0
  const feed = async (buf) => {
    crc = crc32(buf, crc)
    size += buf.length
    if (!deflate.write(buf)) await new Promise((resolve) => deflate.once('drain', resolve))
  }
  const perChunk = Math.max(1, Math.floor((1 << 20) / unit.length))
  const chunk = Buffer.from(unit.repeat(perChunk))
  await feed(Buffer.from(head))
  for (let done = 0; done < count; done += perChunk) await feed(done + perChunk <= count ? chunk : Buffer.from(unit.repeat(count - done)))
  await feed(Buffer.from(tail))
  deflate.end()
  await ended
  return { data: Buffer.concat(out), size, crc }
}

function writeZip(parts) {
  const local = []
  const central = []
  let offset = 0
  for (const [name, { data, size, crc }] of parts) {
    const nameBytes = Buffer.from(name)
    const header = (isCentral) => {
      const b = Buffer.alloc((isCentral ? 46 : 30) + nameBytes.length)
      let at = 0
      const u16 = (v) => (at = b.writeUInt16LE(v, at))
      const u32 = (v) => (at = b.writeUInt32LE(v >>> 0, at))
      u32(isCentral ? 0x02014b50 : 0x04034b50)
      if (isCentral) u16(20)
      u16(20), u16(0), u16(8), u16(0), u16(0x21), u32(crc), u32(data.length), u32(size), u16(nameBytes.length), u16(0)
      if (isCentral) u16(0), u16(0), u16(0), u32(0), u32(offset)
      nameBytes.copy(b, at)
      return b
    }
    const head = header(false)
    local.push(head, data)
    central.push(header(true))
    offset += head.length + data.length
  }
  const end = Buffer.alloc(22)
  end.writeUInt32LE(0x06054b50, 0)
  end.writeUInt16LE(parts.size, 8)
  end.writeUInt16LE(parts.size, 10)
  end.writeUInt32LE(central.reduce((n, c) => n + c.length, 0), 12)
  end.writeUInt32LE(offset, 16)
  return Buffer.concat([...local, ...central, end])
}

/** A workbook whose one sheet holds `rows` rows of "x" under the header "h": 5 million rows
 * unpack to about 250 MB and pack to under a megabyte. */
export async function zipBomb(rows = 5_000_000) {
  const book = XLSX.utils.book_new()
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([['h'], ['x']]), 's')
  const parts = zipParts(XLSX.write(book, { type: 'buffer', bookType: 'xlsx' }))
  const entries = new Map()
  for (const [name, content] of parts) {
    if (name !== 'xl/worksheets/sheet1.xml') {
      entries.set(name, { data: deflateRawSync(content), size: content.length, crc: crc32(content) })
      continue
    }
    const xml = content.toString()
    const head = xml.slice(0, xml.indexOf('<sheetData>') + '<sheetData>'.length).replace(/<dimension[^>]*>/, '')
    const row = '<row><c t="inlineStr"><is><t>x</t></is></c></row>'
    entries.set(name, await deflateRepeated(head + row.replace('>x<', '>h<'), row, rows, '</sheetData></worksheet>'))
  }
  return writeZip(entries)
}
