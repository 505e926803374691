// Child-process entry of the console's static server: node serve-dist.mjs <dist dir>
import { createStaticServer } from './static-server.mjs'

const server = createStaticServer(process.argv[2])
server.listen(0).then((url) => console.log(`console listening ${url}`))
const stop = () => server.close().then(() => process.exit(0))
process.on('SIGTERM', stop)
process.on('SIGINT', stop)
