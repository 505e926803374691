// Nested fields of a form ("a-b" stands for field b of record a) and configuration paths of
// `setConfig`. Keys come from pages and from server data, so the segments that reach an object's
// prototype are refused everywhere.
import { isPlainObject, merge } from 'lodash-es'

const FORBIDDEN = new Set(['__proto__', 'constructor', 'prototype'])

export function isSafeSegment(segment: string): boolean {
  return segment !== '' && !FORBIDDEN.has(segment)
}

/** The value of a nested field: "a-b" reads `data.a.b`, any number of parts; undefined when a part is
 * missing or refused. */
export function readNested(data: Record<string, any>, key: string): any {
  const parts = key.split('-')
  if (!parts.every(isSafeSegment)) return undefined
  let v: any = data
  for (const p of parts) {
    if (v === null || typeof v !== 'object' || !Object.prototype.hasOwnProperty.call(v, p)) return undefined
    v = v[p]
  }
  return v
}

/**
 * Replaces (in place) every key that contains "-" by nested records: "a-b-c" stores the value at
 * `a.b.c`, merging with what is there. A key with a refused or empty segment, or without a value,
 * is dropped.
 */
export function expandNested(data: Record<string, any>): Record<string, any> {
  for (const key of Object.keys(data)) {
    if (!key.includes('-')) continue
    const value = data[key]
    delete data[key]
    const parts = key.split('-')
    if (!parts.every(isSafeSegment)) {
      console.error(`[form] field "${key}" refused`)
      continue
    }
    // An empty nested field creates no record the server did not have.
    if (value === undefined) continue
    let target = data
    for (const p of parts.slice(0, -1)) {
      if (!Object.prototype.hasOwnProperty.call(target, p) || target[p] === null || typeof target[p] !== 'object') target[p] = {}
      target = target[p]
    }
    target[parts[parts.length - 1]] = value
  }
  return data
}

interface PathSegment {
  name: string
  index?: number
  match?: { field: string; value: string }
}

const SEGMENT = /^([^[\]]+)(?:\[(\d+)\]|\[([^:\]]+):([^\]]*)\])?$/

/** "items[prop:name].props.width" as segments; null when malformed or refused. */
export function parsePath(path: string): PathSegment[] | null {
  if (typeof path !== 'string' || !path) return null
  const out: PathSegment[] = []
  for (const part of path.split('.')) {
    const m = SEGMENT.exec(part)
    if (!m || !isSafeSegment(m[1])) return null
    const seg: PathSegment = { name: m[1] }
    if (m[2] !== undefined) seg.index = Number(m[2])
    if (m[3] !== undefined) {
      if (!isSafeSegment(m[3])) return null
      seg.match = { field: m[3], value: m[4] }
    }
    out.push(seg)
  }
  return out
}

function step(target: any, seg: PathSegment): { holder: any; key: string | number } | null {
  if (target === null || typeof target !== 'object') return null
  if (seg.index === undefined && !seg.match) return { holder: target, key: seg.name }
  const list = target[seg.name]
  if (!Array.isArray(list)) return null
  if (seg.index !== undefined) return { holder: list, key: seg.index }
  const i = list.findIndex((e) => e && typeof e === 'object' && String(e[seg.match!.field]) === seg.match!.value)
  return i < 0 ? null : { holder: list, key: i }
}

/**
 * Sets a value at a configuration path: a record is merged into a record target, anything else
 * replaces it. Returns false (and logs "[dataset] format error") for a malformed, refused or
 * unreachable path.
 */
export function setByPath(root: Record<string, any>, path: string, value: unknown): boolean {
  const segments = parsePath(path)
  let target: any = root
  let place: { holder: any; key: string | number } | null = null
  for (const [i, seg] of (segments ?? []).entries()) {
    place = step(target, seg)
    if (!place) break
    if (i < segments!.length - 1) {
      if (place.holder[place.key] === undefined) place.holder[place.key] = {}
      target = place.holder[place.key]
    }
  }
  if (!segments || !place) {
    console.error('[dataset] format error', path)
    return false
  }
  const current = place.holder[place.key]
  if (isPlainObject(value) && current && typeof current === 'object') merge(current, value)
  else place.holder[place.key] = value
  return true
}
