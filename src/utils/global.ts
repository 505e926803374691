// The window's global data registry: one map that start-up fills with "modules", "service", "mitt".
export const global = {
  data: {} as Record<string, unknown>,
  setData(key: string, value: unknown): void {
    global.data[key] = value
  },
  getData<T = unknown>(key: string, defaultValue?: T): T {
    if (defaultValue !== undefined && global.data[key] === undefined) {
      global.data[key] = defaultValue
    }
    return global.data[key] as T
  },
}
