/** The body of "clear": the records before the chosen date ("YYYY-MM-DD"), or all of them. */
export function clearBody(date: unknown): { before?: string } {
  return typeof date === 'string' && date !== '' ? { before: date } : {}
}
