// Binding a catalogue service (or the sample service "test") to a CRUD context.
import { createTestService } from './test-service'

let sample: ReturnType<typeof createTestService> | undefined

/** The window's one sample service, so edits survive leaving and re-opening a demonstration page. */
export function testService() {
  return (sample ??= createTestService())
}

/** Starts the sample service afresh (for tests). */
export function resetTestService(): void {
  sample = undefined
}

/**
 * A copy of the service's own fields with its operations taken over: functions are bound to the
 * service and keep their own fields (the operation's path and method); methods of its class are
 * taken over too.
 */
export function bindService(service: unknown): Record<string, any> {
  const source = service === 'test' ? testService() : service
  const out: Record<string, any> = {}
  if (!source || typeof source !== 'object') return out
  const take = (key: string, value: unknown) => {
    out[key] = typeof value === 'function' ? Object.assign(value.bind(source), value) : value
  }
  for (const key of Object.keys(source)) take(key, (source as any)[key])
  let proto = Object.getPrototypeOf(source)
  while (proto && proto !== Object.prototype) {
    for (const key of Object.getOwnPropertyNames(proto)) {
      if (key !== 'constructor' && !(key in out) && typeof (source as any)[key] === 'function') take(key, (source as any)[key])
    }
    proto = Object.getPrototypeOf(proto)
  }
  return out
}
