// Serves the built console from dist/ on 127.0.0.1 with the single-page fallback to index.html.
// "/__blank" is an empty page of the same origin, for seeding local storage before the console runs.
import http from 'node:http'
import { readFile, stat } from 'node:fs/promises'
import { loopbackControls } from '../../fixture-server/loopback.mjs'
import { extname, join, normalize, resolve } from 'node:path'

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.json': 'application/json',
}

export function createStaticServer(root) {
  const base = resolve(root)
  const server = http.createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)
    if (path === '/__blank') {
      res.writeHead(200, { 'Content-Type': 'text/html' })
      return res.end('<!DOCTYPE html><title>blank</title>')
    }
    let file = normalize(join(base, path))
    if (!file.startsWith(base)) {
      res.writeHead(403)
      return res.end()
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file')
    } catch {
      file = join(base, 'index.html')
    }
    try {
      const body = await readFile(file)
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' })
      res.end(body)
    } catch {
      res.writeHead(404)
      res.end()
    }
  })
  return loopbackControls(server)
}
