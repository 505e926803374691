// The one place the export button meets the CRUD library: the enclosing `cl-crud` context's
// service, its current request parameters and, when the page gave none, its table's columns.
import { ref, unref } from 'vue'
import { useParent } from '/@/composables'
import type { ExportColumn } from './export-sheet'

/** The members of the CRUD context the export reads. */
export interface CrudContext {
  service?: { page?: (params: Record<string, unknown>) => Promise<unknown> }
  getParams?: () => Record<string, unknown>
  paramsReplace?: (params: Record<string, unknown>) => Record<string, unknown>
  /** The table inside the context registers itself here with its configuration. */
  'cl-table'?: { config?: { columns?: ExportColumn[] } }
}

/** The nearest enclosing CRUD context, once the component is set up inside one. */
export function useCrudContext() {
  return useParent<CrudContext>('cl-crud', ref())
}

/** The CRUD's current parameters under the request names it uses for its own requests. */
export function crudParams(crud: CrudContext | undefined): Record<string, unknown> {
  const params = { ...(crud?.getParams?.() ?? {}) }
  return crud?.paramsReplace ? crud.paramsReplace(params) : params
}

export function crudColumns(crud: CrudContext | undefined): ExportColumn[] | undefined {
  return unref(crud?.['cl-table']?.config?.columns)
}

/** One page of everything the CRUD would list, for the export; nothing when the CRUD has no service. */
export async function crudExportPage(crud: CrudContext | undefined, extra: Record<string, unknown>): Promise<unknown> {
  const page = crud?.service?.page
  if (!page) {
    console.error('[cl-crud] Service is required')
    return undefined
  }
  return page.call(crud.service, { ...crudParams(crud), ...extra })
}
