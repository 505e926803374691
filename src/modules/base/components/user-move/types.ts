export interface UserMoveExposed {
  /** Opens the move form for these users. */
  open(userIds: number[]): void
}
