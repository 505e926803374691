// Prints the project text benchmark's fixture set-up as JSON, for the shell benchmark (Python).
//   node bench/project-text/setup.mjs [texts]
import { LANGUAGES, PROJECT_PERMS, manyTexts } from '../../tests/fixture-server/families/project.mjs'
import { projectSetup } from './probes.mjs'

const texts = Number(process.argv[2]) || 2000
process.stdout.write(
  JSON.stringify({
    languages: LANGUAGES.length,
    switches: { person: { name: 'admin' }, perms: PROJECT_PERMS, ...projectSetup.switches },
    records: projectSetup.records(manyTexts('site', texts)),
    storage: projectSetup.storage,
    path: projectSetup.path,
  }),
)
