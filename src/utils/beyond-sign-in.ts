// A window that only signs in (the window "login") never needs most of the console. Loads that
// serve the pages beyond the sign-in page wait for this signal, which the start-up gives at the
// first navigation to such a page.
let give!: () => void

/** Settles once the window has begun to show a page beyond the sign-in page. */
export const beyondSignIn: Promise<void> = new Promise((resolve) => (give = resolve))

export function markBeyondSignIn(): void {
  give()
}
