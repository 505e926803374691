// Starts the self-update check when the update flow is in the tree; it never holds up start-up.
const found = import.meta.glob('/src/modules/base/utils/update.ts', { eager: true }) as Record<string, any>
const mod: any = Object.values(found)[0]

export function startUpdateCheck(): void {
  try {
    const run = mod?.checkForUpdate
    if (typeof run === 'function') Promise.resolve(run()).catch((err: unknown) => console.error(err))
  } catch (err) {
    console.error(err)
  }
}
