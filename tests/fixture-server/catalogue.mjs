// The console's own service catalogue, read from its TypeScript source, so that the fixture server
// answers exactly the services, operations, token-free operations and columns the console knows.
import { build } from 'esbuild'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

const repoRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..')
const ENTRY = join(repoRoot, 'src/service/catalogue/index.ts')

async function importCatalogueModule() {
  const out = await build({
    entryPoints: [ENTRY],
    bundle: true,
    write: false,
    format: 'esm',
    platform: 'neutral',
    logLevel: 'silent',
  })
  const code = out.outputFiles[0].text
  return import('data:text/javascript;base64,' + Buffer.from(code).toString('base64'))
}

/**
 * One record per service of the catalogue: `namespace` ("admin/base/sys/user"), `operations`
 * (name → {method, ignoreToken}), `columns` and `pageColumns` (field descriptors), `search`
 * ({fieldEq, fieldLike, keyWordLikeFields}, field descriptors).
 */
export async function loadCatalogue() {
  const { createCatalogue } = await importCatalogueModule()
  const services = createCatalogue().list.map((d) => ({
    namespace: d.prefix.replace(/^\//, ''),
    operations: new Map(d.api.map((op) => [op.path.replace(/^\//, ''), { method: op.method, ignoreToken: op.ignoreToken }])),
    columns: d.columns,
    pageColumns: d.pageColumns,
    search: d.search,
  }))
  return { services, byNamespace: new Map(services.map((s) => [s.namespace, s])) }
}

export const catalogue = await loadCatalogue()
