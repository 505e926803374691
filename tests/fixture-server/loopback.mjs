// Listening on and leaving 127.0.0.1, shared by the test servers.

/** `listen(port = 0)` resolves with the server root (a free port unless one is given); `close()` ends it. */
export function loopbackControls(server) {
  return {
    listen(port = 0) {
      return new Promise((resolve, reject) => {
        server.once('error', reject)
        server.listen(port, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}`))
      })
    },
    close() {
      return new Promise((resolve) => {
        server.closeAllConnections?.()
        server.close(() => resolve())
      })
    },
  }
}
