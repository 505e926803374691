// The fixture administration server seeded with the demo data, for `make demo` and the screenshot
// tour. Prints "fixture-server listening <url>" once the data is in place; stops on SIGINT/SIGTERM.
//
//   node tests/fixture-server/demo.mjs [--port N]
import { createFixtureServer } from './server.mjs'
import { applyDemoSeed } from './demo-seed.mjs'

const i = process.argv.indexOf('--port')
const port = i > 0 ? Number(process.argv[i + 1]) : 0
const fixture = createFixtureServer()
const url = await fixture.listen(port)
await applyDemoSeed(url)
console.log(`fixture-server listening ${url}`)
const stop = () => fixture.close().then(() => process.exit(0))
process.on('SIGTERM', stop)
process.on('SIGINT', stop)
