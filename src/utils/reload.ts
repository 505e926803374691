// Reloading the window: the one way the console restarts itself (tests replace it).
export function reloadWindow(): void {
  window.location.reload()
}
