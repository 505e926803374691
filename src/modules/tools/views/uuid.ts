// Time-ordered identifiers: version 7 UUIDs, increasing even when made in the same millisecond.
import { v7 } from 'uuid'

export const newUuid = (): string => v7()

/** The Unix time in milliseconds a version 7 UUID carries in its first 48 bits. */
export function uuidTime(id: string): number {
  return parseInt(id.replace(/-/g, '').slice(0, 12), 16)
}
