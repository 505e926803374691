// The service root: `request` for free-form calls, and the service tree merged in at start.
import { merge } from 'lodash-es'
import { global } from '/@/utils/global'
import { EntityService, type RequestOptions } from './entity'
import { createCatalogue } from './catalogue'

export { EntityService, buildUrl, setClient, getClient } from './entity'
export type { RequestOptions }

const root = new EntityService()

export const service: Record<string, any> = global.getData('service', {
  request: (options: RequestOptions) => root.request(options),
})

/** Turns the catalogue's entries into callable services. */
export function buildServiceTree(tree: Record<string, any>): Record<string, any> {
  function walk(node: Record<string, any>) {
    for (const key of Object.keys(node)) {
      const child = node[key]
      if (!child || typeof child !== 'object' || Array.isArray(child)) continue
      if (typeof child.namespace === 'string') node[key] = makeService(child)
      else walk(child)
    }
  }
  walk(tree)
  return tree
}

function makeService(entry: Record<string, any>): Record<string, any> {
  const svc = new EntityService(entry.namespace)
  const out: Record<string, any> = { ...entry, namespace: svc.namespace, request: svc.request.bind(svc) }
  for (const [name, op] of Object.entries(entry)) {
    if (!op || typeof op !== 'object' || typeof (op as any).path !== 'string') continue
    const method = String((op as any).method || 'get')
    const isPost = method.toLowerCase() === 'post'
    // The operation's record stays readable through the function's own fields.
    out[name] = Object.assign(
      (payload?: any) =>
        svc.request({ url: (op as any).path, method: method.toUpperCase(), ...(isPost ? { data: payload } : { params: payload }) }),
      op,
    )
  }
  return out
}

/** Builds the tree from the catalogue and merges it into the service root. */
export function installServiceTree(): Record<string, any> {
  const { service: tree } = createCatalogue()
  merge(service, buildServiceTree(tree))
  global.setData('service', service)
  return service
}
