// The fixture administration server of one worker, in this process, with the test controls as
// methods. See tests/fixture-server/README.md for what each control does.
import { createFixtureServer } from '../../fixture-server/server.mjs'
import { waitFor } from './wait.mjs'

export async function startFixture() {
  const fx = createFixtureServer()
  const url = await fx.listen()
  const call = async (path, body) => {
    const res = await fetch(url + path, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) })
    return res.json()
  }
  const journal = () => call('/__fixture/journal')
  /** The journal's requests whose path ends with `op` ("admin/base/sys/user/page"), made after `after` (ms). */
  const requests = async (op, { after = 0 } = {}) => (await journal()).filter((e) => e.path.endsWith('/' + op.replace(/^\/+/, '')) && e.time >= after)
  return {
    url,
    stop: () => fx.close(),
    reset: () => call('/__fixture/reset', {}),
    journal,
    requests,
    /** Waits for the first such request after `after` and returns it. */
    request: (op, { after = 0, timeout = 10000 } = {}) =>
      waitFor(async () => (await requests(op, { after }))[0], { timeout, what: `a request to ${op}` }),
    switches: (s) => call('/__fixture/switch', s),
    token: (opts = {}) => call('/__fixture/token', opts),
    state: () => call('/__fixture/state'),
    records: (namespace) => call('/__fixture/records?namespace=' + encodeURIComponent(namespace)),
    setRecords: (byNamespace) => call('/__fixture/records', byNamespace),
  }
}
