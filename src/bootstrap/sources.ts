// What the start-up finds in the tree by fixed paths: every module's and plugin's config,
// directives and interface texts. Only the start-up looks across the layers this way.
import type { RegistrySources } from '/@/registry'

export const configSources = import.meta.glob(['/src/modules/*/config.ts', '/src/plugins/*/config.ts'], {
  eager: true,
}) as RegistrySources['configs']

export const directiveSources = import.meta.glob('/src/modules/*/directives/*.ts', {
  eager: true,
}) as RegistrySources['directives']

export { textSources } from './texts'
