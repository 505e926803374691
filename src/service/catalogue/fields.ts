// Typed builders of the catalogue's field descriptors and operations. A field keeps its name and
// value type for the type checker, so the service tree knows each service's rows:
// `col.string('username', '用户名', { length: 100 })` is a `Field<'username', string>`, and with
// `nullable: true` a `Field<'username', string | null>`.
import type { ColumnType, Field, FurtherOp, Method } from './types'

export interface FieldOptions {
  length?: number
  nullable?: boolean
  default?: unknown
  /** Labels indexed by the value ("禁用", "启用": 0, 1), or the key of a dictionary type. */
  dict?: readonly string[] | string
  /** The column in the server's query: "a.<name>" unless given ("b.name" for a joined table). */
  source?: string
}

type Nullable<V, O> = O extends { nullable: true } ? V | null : V

function field<V>(type: ColumnType) {
  return <const Name extends string, const O extends FieldOptions = {}>(
    name: Name,
    comment: string,
    options?: O,
  ): Field<Name, Nullable<V, O>> => {
    const out: Field<Name, Nullable<V, O>> = {
      propertyName: name,
      type,
      length: options?.length === undefined ? '' : String(options.length),
      comment,
      nullable: options?.nullable === true,
      source: options?.source ?? 'a.' + name,
    }
    if (options && 'default' in options) out.defaultValue = options.default
    if (options?.dict !== undefined) out.dict = typeof options.dict === 'string' ? options.dict : [...options.dict]
    return out
  }
}

/** One builder per column type of the server. JSON columns hold any JSON value. */
export const col = {
  number: field<number>('number'),
  int: field<number>('int'),
  decimal: field<number>('decimal'),
  string: field<string>('string'),
  varchar: field<string>('varchar'),
  text: field<string>('text'),
  boolean: field<boolean>('boolean'),
  json: field<unknown>('json'),
  jsonb: field<unknown>('jsonb'),
  date: field<string>('date'),
  timestamp: field<string>('timestamp'),
}

function operation(method: Method) {
  return <Result = unknown, Payload = Record<string, unknown>>(summary: string): FurtherOp<Result, Payload> => ({
    method,
    summary,
  })
}

/** A further operation sent as GET (payload as query) or POST (payload as JSON body). */
export const op = { get: operation('get'), post: operation('post') }
