// The service catalogue expanded from ./source: the tree of service entries and the entity list.
import { IGNORE_TOKEN, SOURCES, STANDARD_SUMMARY } from './source'
import type { EntityDescription, Field, FieldDescriptor, Method, OperationRecord, SearchFields, ServiceSource } from './types'

export * from './types'
export { col, op } from './fields'
export { PROJECT_LANGUAGES, type ProjectLanguage } from './source'

/** The catalogue's sources, with their literal types (for the service tree's type). */
export type CatalogueSources = typeof SOURCES

/** A service entry of the catalogue: namespace, permissions, search fields and one member per
 * operation (its record). */
export interface CatalogueEntry {
  namespace: string
  permission: Record<string, string>
  search: SearchFields
  [operation: string]: OperationRecord | string | Record<string, string> | SearchFields
}

/** A level of the catalogue's tree: service entries and further levels. */
export interface CatalogueLevel {
  [segment: string]: CatalogueEntry | CatalogueLevel
}

function searchField(spec: string | Field, columns: readonly FieldDescriptor[]): FieldDescriptor {
  if (typeof spec !== 'string') return { ...spec }
  const col = columns.find((c) => c.propertyName === spec)
  if (!col) throw new Error(`unknown search field ${spec}`)
  return { ...col }
}

/** The permission string of an operation key: "admin/base/sys/user" + "add" → "base:sys:user:add". */
export function permissionOf(namespace: string, key: string): string {
  return namespace.replace(/^admin\//, '').split('/').join(':') + ':' + key
}

function operations(src: ServiceSource): [string, OperationRecord][] {
  const ops: [string, Method, string][] = [
    ...src.standard.map((name): [string, Method, string] => [name, name === 'info' ? 'get' : 'post', STANDARD_SUMMARY[name]]),
    ...Object.entries(src.further).map(([name, f]): [string, Method, string] => [name, f.method, f.summary]),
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

const copyFields = (list: readonly FieldDescriptor[] | undefined): FieldDescriptor[] => (list ?? []).map((f) => ({ ...f }))

function expand(src: ServiceSource): { entry: CatalogueEntry; description: EntityDescription } {
  const columns = copyFields(src.columns)
  const search: SearchFields = {
    fieldEq: (src.eq ?? []).map((s) => searchField(s, columns)),
    fieldLike: (src.like ?? []).map((s) => searchField(s, columns)),
    keyWordLikeFields: (src.keyword ?? []).map((s) => searchField(s, columns)),
  }
  const ops = operations(src)
  const permission: Record<string, string> = { search: permissionOf(src.namespace, 'search') }
  for (const [name] of ops) permission[name] = permissionOf(src.namespace, name)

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
    pageColumns: copyFields(src.pageColumns),
    prefix: '/' + src.namespace,
    namespace: '',
    search,
  }
  if (src.entity) description.name = src.entity
  const entry: CatalogueEntry = { namespace: src.namespace, permission, search }
  for (const [name, op] of ops) entry[name] = op
  return { entry, description }
}

/** The tree path of a namespace: "admin/base/sys/user" → ["base", "sys", "user"]. */
export function treePath(namespace: string): string[] {
  return namespace.replace(/^admin\//, '').split('/')
}

/** True for a service entry of the tree (a level has no namespace). */
export function isCatalogueEntry(node: CatalogueEntry | CatalogueLevel): node is CatalogueEntry {
  return typeof node.namespace === 'string'
}

/** The operation records of an entry, by name. */
export function operationsOf(entry: CatalogueEntry): [string, OperationRecord][] {
  return Object.entries(entry).filter((e): e is [string, OperationRecord] => {
    const v = e[1]
    return !!v && typeof v === 'object' && typeof (v as Partial<OperationRecord>).path === 'string'
  })
}

/** Builds a fresh copy of the catalogue: `service`, the tree of entries (module → path below it),
 * and `list`, the entity descriptions in the same order. */
export function createCatalogue(): { service: CatalogueLevel; list: EntityDescription[] } {
  const service: CatalogueLevel = {}
  const list: EntityDescription[] = []
  for (const src of SOURCES as readonly ServiceSource[]) {
    const { entry, description } = expand(src)
    const path = treePath(src.namespace)
    let level = service
    for (const seg of path.slice(0, -1)) level = (level[seg] ??= {}) as CatalogueLevel
    level[path[path.length - 1]] = entry
    list.push(description)
  }
  return { service, list }
}
