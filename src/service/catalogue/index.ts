// The service catalogue expanded from ./source: the tree of service entries and the entity list.
import { IGNORE_TOKEN, SOURCES, STANDARD_SUMMARY, type ServiceSource } from './source'
import type { EntityDescription, FieldDescriptor, OperationRecord, SearchFields, ServiceEntry } from './types'

export type { EntityDescription, FieldDescriptor, OperationRecord, SearchFields, ServiceEntry }

function parseValue(text: string): unknown {
  try {
    return JSON.parse(text)
  } catch {
    return text
  }
}

export function parseField(text: string): FieldDescriptor {
  const [propertyName, type, comment, ...opts] = text.split('|')
  const field: FieldDescriptor = {
    propertyName,
    type,
    length: '',
    comment,
    nullable: false,
    source: 'a.' + propertyName,
  }
  for (const opt of opts) {
    if (opt === 'null') field.nullable = true
    else if (opt.startsWith('len=')) field.length = opt.slice(4)
    else if (opt.startsWith('def=')) field.defaultValue = parseValue(opt.slice(4))
    else if (opt.startsWith('src=')) field.source = opt.slice(4)
    else if (opt.startsWith('dict=')) {
      const v = opt.slice(5)
      field.dict = v.includes(',') ? v.split(',') : v
    }
  }
  return field
}

function searchField(text: string, columns: FieldDescriptor[]): FieldDescriptor {
  if (text.includes('|')) return parseField(text)
  const col = columns.find((c) => c.propertyName === text)
  if (!col) throw new Error(`unknown search field ${text}`)
  return { ...col }
}

/** The permission string of an operation key: "admin/base/sys/user" + "add" → "base:sys:user:add". */
export function permissionOf(namespace: string, key: string): string {
  return namespace.replace(/^admin\//, '').split('/').join(':') + ':' + key
}

function operations(src: ServiceSource): [string, OperationRecord][] {
  const ops: [string, 'get' | 'post', string][] = [
    ...src.standard.map((op): [string, 'get' | 'post', string] => [op, op === 'info' ? 'get' : 'post', STANDARD_SUMMARY[op]]),
    ...src.further,
  ]
  return ops.map(([name, method, summary]) => [
    name,
    {
      method,
      path: '/' + name,
      summary,
      dts: {},
      tag: '',
      prefix: '/' + src.namespace,
      ignoreToken: IGNORE_TOKEN.has(`${src.namespace}#${name}`),
    },
  ])
}

function expand(src: ServiceSource): { entry: ServiceEntry; description: EntityDescription } {
  const columns = src.columns.map(parseField)
  const search: SearchFields = {
    fieldEq: (src.eq ?? []).map((s) => searchField(s, columns)),
    fieldLike: (src.like ?? []).map((s) => searchField(s, columns)),
    keyWordLikeFields: (src.keyword ?? []).map((s) => searchField(s, columns)),
  }
  const ops = operations(src)
  const permission: Record<string, string> = { search: permissionOf(src.namespace, 'search') }
  for (const [name] of ops) permission[name] = permissionOf(src.namespace, name)

  const entry: ServiceEntry = { namespace: src.namespace, permission, search }
  for (const [name, op] of ops) entry[name] = op

  const segments = src.namespace.split('/')
  const description: EntityDescription = {
    module: segments[1],
    info: { type: { name: segments[segments.length - 1], description: src.description ?? '' } },
    api: ops.map(([, op]) => op),
    columns,
    pageQueryOp: {
      keyWordLikeFields: search.keyWordLikeFields.map((f) => f.source),
      fieldEq: search.fieldEq.map((f) => f.source),
      fieldLike: search.fieldLike.map((f) => f.source),
    },
    pageColumns: (src.pageColumns ?? []).map(parseField),
    prefix: '/' + src.namespace,
    namespace: '',
    search,
  }
  if (src.entity) description.name = src.entity
  return { entry, description }
}

/** Builds a fresh copy of the catalogue. */
export function createCatalogue(): { service: Record<string, any>; list: EntityDescription[] } {
  const service: Record<string, any> = {}
  const list: EntityDescription[] = []
  for (const src of SOURCES) {
    const { entry, description } = expand(src)
    const path = src.namespace.replace(/^admin\//, '').split('/')
    let level = service
    for (const seg of path.slice(0, -1)) level = level[seg] ??= {}
    level[path[path.length - 1]] = entry
    list.push(description)
  }
  return { service, list }
}
