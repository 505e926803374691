// One table per page load: `?kind=cl` draws it with the CRUD library's table (through a CRUD
// context, as a page does), `?kind=el` with a bare Element Plus table. The runner calls
// `window.__draw()` and gets the milliseconds from mounting to the drawn rows, and what was drawn.
import { createApp, defineComponent, h, resolveComponent } from 'vue'
import ElementPlus, { ElTable, ElTableColumn, ElTag } from 'element-plus'
import 'element-plus/dist/index.css'
import { useCrud, useTable } from '/#/crud'
import { installCrud } from '/#/crud/install'
import { COLUMNS, ROW_COUNT, makeRows } from './data'

const kind = new URLSearchParams(location.search).get('kind') === 'cl' ? 'cl' : 'el'

const CrudTable = defineComponent({
  setup() {
    const rows = makeRows()
    const Crud = useCrud(
      { service: { page: async () => ({ list: rows, pagination: { page: 1, size: ROW_COUNT, total: ROW_COUNT } }) } },
      (crud) => crud.refresh({ size: ROW_COUNT }),
    )
    const Table = useTable({
      autoHeight: false,
      contextMenu: false,
      columns: COLUMNS.map((c) => ({ label: c.label, prop: c.prop, dict: c.dict })),
    })
    return () => h(resolveComponent('cl-crud') as any, { ref: Crud }, () => h(resolveComponent('cl-table') as any, { ref: Table }))
  },
})

/** The tags of a value, as a page without the library would draw them. */
function tags(dict: NonNullable<(typeof COLUMNS)[number]['dict']>, value: unknown) {
  const found = dict.find((o) => o.value === value)
  const label = found ? found.label : value
  return h(ElTag, { type: (found?.type as any) ?? undefined, effect: 'dark', disableTransitions: true, style: { margin: '2px', border: 'none' } }, () => String(label ?? ''))
}

const BareTable = defineComponent({
  setup() {
    const rows = makeRows()
    return () =>
      h(ElTable, { data: rows, border: true, highlightCurrentRow: true }, () =>
        COLUMNS.map((c) =>
          h(
            ElTableColumn,
            { label: c.label, prop: c.prop, align: 'center' },
            c.dict ? { default: ({ row }: { row: any }) => tags(c.dict!, row[c.prop]) } : undefined,
          ),
        ),
      )
  },
})

function drawnRows() {
  return document.querySelectorAll('.el-table__body-wrapper tr.el-table__row').length
}

const frame = () => new Promise((r) => requestAnimationFrame(() => r(undefined)))

;(window as any).__draw = async () => {
  const start = performance.now()
  const app = createApp(kind === 'cl' ? CrudTable : BareTable)
  app.use(ElementPlus)
  if (kind === 'cl') installCrud(app, {})
  app.mount('#app')
  while (drawnRows() < ROW_COUNT) await frame()
  // The frame after the rows are in the document is the one that shows them.
  await frame()
  await frame()
  return { ms: performance.now() - start, rows: drawnRows(), tags: document.querySelectorAll('.el-table__body-wrapper .el-tag').length }
}
;(window as any).__ready = true
