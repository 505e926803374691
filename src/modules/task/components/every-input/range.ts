// The interval's range in the form, and the rule that lets a stored value outside it stand.

/** The interval the form takes, in seconds. */
export const EVERY_MIN = 1
export const EVERY_MAX = 100000000

/** A number outside [min, max]; empty values are not (the required rule speaks for those). */
export function outsideRange(value: unknown, min: number, max: number): boolean {
  return typeof value === 'number' && Number.isFinite(value) && (value < min || value > max)
}

/** Validation of the interval: inside the range, or exactly the value the form opened with. */
export function everyValidator(stored: unknown, min: number, max: number, message: string) {
  return (_rule: unknown, value: unknown, callback: (error?: Error) => void) => {
    if (outsideRange(value, min, max) && value !== stored) callback(new Error(message))
    else callback()
  }
}
