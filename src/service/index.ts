// The service root: `request` for free-form calls, and the service tree built from the catalogue,
// typed by it: `service.base.sys.user.page({ page: 1 })` resolves with the user page.
import { global } from '/@/utils/global'
import { EntityService, type RequestOptions } from './entity'
import {
  createCatalogue,
  type CallOptions,
  isCatalogueEntry,
  operationsOf,
  type CatalogueEntry,
  type CatalogueLevel,
  type CatalogueSources,
  type ServiceTree,
} from './catalogue'

export { EntityService, buildUrl, setClient, getClient } from './entity'
export type { RequestOptions }

/** Every service of the catalogue, by tree path. */
export type Services = ServiceTree<CatalogueSources>

export type ServiceRoot = Services & { request<T = unknown>(options?: RequestOptions): Promise<T> }

/** A service object: the entry's namespace, permissions and search fields, its `request`, and one
 * call per operation (carrying the operation record's fields). */
function makeService(entry: CatalogueEntry): Record<string, unknown> {
  const svc = new EntityService(entry.namespace)
  const out: Record<string, unknown> = { ...entry, namespace: svc.namespace, request: svc.request.bind(svc) }
  for (const [name, op] of operationsOf(entry)) {
    const method = String(op.method || 'get')
    const isPost = method.toLowerCase() === 'post'
    out[name] = Object.assign(
      (payload?: unknown, options?: CallOptions) =>
        svc.request({
          url: op.path,
          method: method.toUpperCase(),
          ...(isPost ? { data: payload } : { params: payload }),
          ...(options && 'rows' in options ? { rows: options.rows } : {}),
        }),
      op,
    )
  }
  return out
}

/** Turns a tree of catalogue entries into a tree of callable services (a new tree). */
export function buildServiceTree(tree: CatalogueLevel): Record<string, unknown> {
  const out: Record<string, unknown> = {}
  for (const [key, node] of Object.entries(tree)) out[key] = isCatalogueEntry(node) ? makeService(node) : buildServiceTree(node)
  return out
}

function createServiceRoot(): ServiceRoot {
  const root = new EntityService()
  const tree = buildServiceTree(createCatalogue().service)
  // The tree is built from the same sources its type is taken from.
  return Object.assign(tree, { request: root.request.bind(root) }) as unknown as ServiceRoot
}

/** This window's service root, also published in the global data registry under "service". */
export const service: ServiceRoot = global.getData('service', createServiceRoot())
