// Every module's and plugin's interface texts (texts.ts), for the registry's message table.
import type { RegistrySources } from '/@/registry'

export const textSources = import.meta.glob(['/src/modules/*/texts.ts', '/src/plugins/*/texts.ts'], {
  eager: true,
}) as RegistrySources['texts']
