// The preload gate: navigations wait for it until the start-up hooks have settled.
export function createLoading() {
  let resolve!: () => void
  const next = new Promise<void>((r) => (resolve = r))
  return {
    next,
    resolve,
    /** Awaits every promise; a failure is logged; either way the gate opens. */
    async set(list: Promise<unknown>[]): Promise<void> {
      try {
        await Promise.all(list)
      } catch (err) {
        console.error('[Loading] Error: ', err)
      }
      resolve()
    },
    wait(): Promise<void> {
      return next
    },
    close(): void {
      setTimeout(() => {
        document.getElementById('Loading')?.classList.add('is-hide')
      }, 0)
    },
  }
}

export type LoadingGate = ReturnType<typeof createLoading>

export const Loading: LoadingGate = createLoading()
