// Shapes of the server's interface description (as its "eps" operation gives it), and the types a
// page sees through the service tree: each service's rows, queries and operation results.

export type ColumnType =
  | 'number'
  | 'int'
  | 'decimal'
  | 'string'
  | 'varchar'
  | 'text'
  | 'boolean'
  | 'json'
  | 'jsonb'
  | 'date'
  | 'timestamp'

export interface FieldDescriptor {
  propertyName: string
  type: ColumnType
  length: string
  comment: string
  nullable: boolean
  defaultValue?: unknown
  /** Labels indexed by the value, or the key of a dictionary type. */
  dict?: string[] | string
  source: string
}

/** A field descriptor that also carries, for the type checker only, its name and value type. */
export interface Field<Name extends string = string, Value = unknown> extends FieldDescriptor {
  propertyName: Name
  /** Never set: the value type of the field, for the row types. */
  readonly __value?: Value
}

export type FieldValue<F> = F extends Field<string, infer V> ? V : never

/** A record made of fields: `{ [propertyName]: value }`. */
export type RowOf<F extends Field> = { [K in F as K['propertyName']]: FieldValue<K> }

export type Method = 'get' | 'post'

export interface OperationRecord {
  method: Method
  path: string
  summary: string
  dts: Record<string, never>
  tag: string
  prefix: string
  ignoreToken: boolean
}

export interface SearchFields {
  fieldEq: FieldDescriptor[]
  fieldLike: FieldDescriptor[]
  keyWordLikeFields: FieldDescriptor[]
}

export interface EntityDescription {
  module: string
  info: { type: { name: string; description: string } }
  api: OperationRecord[]
  name?: string
  columns: FieldDescriptor[]
  pageQueryOp: { keyWordLikeFields: string[]; fieldEq: string[]; fieldLike: string[] }
  pageColumns: FieldDescriptor[]
  prefix: string
  namespace: string
  search: SearchFields
}

export type StandardOp = 'add' | 'update' | 'delete' | 'info' | 'list' | 'page'

/** A further operation: its method and summary; `Payload` and `Result` are for the type checker. */
export interface FurtherOp<Result = unknown, Payload = Record<string, unknown>> {
  method: Method
  summary: string
  readonly __types?: (payload: Payload) => Result
}

/** One service of the catalogue as written in ./source.ts. */
export interface ServiceSource<
  Namespace extends string = string,
  Standard extends StandardOp = StandardOp,
  Further extends Record<string, FurtherOp<unknown, never>> = Record<string, FurtherOp<unknown, never>>,
  Column extends Field = Field,
  PageColumn extends Field = Field,
> {
  namespace: Namespace
  standard: readonly Standard[]
  further: Further
  entity?: string
  description?: string
  columns: readonly Column[]
  pageColumns?: readonly PageColumn[]
  /** Search fields: a column's name (the column is copied) or a field of its own. */
  eq?: readonly (Column['propertyName'] | Field)[]
  like?: readonly (Column['propertyName'] | Field)[]
  keyword?: readonly (Column['propertyName'] | Field)[]
}

export type Id = number | string

/** The query of a `list` or `page` operation: filter fields and the paging and sorting keys. */
export type ListQuery<Row> = Partial<Row> & { keyWord?: string; order?: string; sort?: 'asc' | 'desc'; [filter: string]: unknown }

export type PageQuery<Row> = ListQuery<Row> & { page?: number; size?: number }

export interface PageResult<Row> {
  list: Row[]
  pagination: { page: number; size: number; total: number }
}

/** The call of each standard operation on a service whose records are `Row` (`PageRow` in pages). */
export interface StandardCalls<Row, PageRow> {
  add(data: Partial<Row>): Promise<unknown>
  update(data: Partial<Row> & { id: Id }): Promise<unknown>
  delete(data: { ids: Id[]; [field: string]: unknown }): Promise<unknown>
  info(params: { id: Id }): Promise<Row>
  list(data?: ListQuery<Row>, options?: CallOptions): Promise<Row[]>
  page(data?: PageQuery<Row>, options?: CallOptions): Promise<PageResult<PageRow>>
}

/** An operation of the tree: a function of the payload, carrying its operation record's fields. */
export type Operation<Call> = Call & OperationRecord

type FurtherCall<Op> = Op extends FurtherOp<infer R, infer P> ? (payload?: P, options?: CallOptions) => Promise<R> : never

export interface RequestOptions {
  url?: string
  method?: string
  data?: unknown
  params?: unknown
  /** Header values; "Authorization": null sends the request without the token. */
  headers?: Record<string, string | number | boolean | null>
  /** false: no base path in front of the URL. */
  proxy?: boolean
  /** false: no progress bar for this request. */
  NProgress?: boolean
  responseType?: 'json' | 'text' | 'blob' | 'arraybuffer' | 'document'
  timeout?: number
  /** The most rows the caller takes from the reply (its page, or the list it is); false: no bound.
   * By default a page takes the size it asked for and a list at most the client's list bound. */
  rows?: number | false
}

/** Options of a call of the service tree beside its payload. */
export type CallOptions = Pick<RequestOptions, 'rows'>

/** What every service of the tree has besides its operations. */
export interface ServiceBase<Key extends string = string> {
  namespace: string
  permission: Record<Key | 'search', string>
  search: SearchFields
  /** Operation key → granted, set from the signed-in user's permissions. */
  _permission?: Record<string, boolean>
  request<T = unknown>(options?: RequestOptions): Promise<T>
}

type ColumnOf<S> = S extends ServiceSource<string, StandardOp, Record<string, FurtherOp<unknown, never>>, infer C, Field> ? C : never
type PageColumnOf<S> = S extends ServiceSource<string, StandardOp, Record<string, FurtherOp<unknown, never>>, Field, infer P> ? P : never

/** The records of a service. */
export type RowOfService<S> = RowOf<ColumnOf<S>>

/** The records of a service's page reply (its columns and the joined ones). */
export type PageRowOfService<S> = RowOf<ColumnOf<S> | PageColumnOf<S>>

/** The service object the tree holds for a source. */
export type ServiceOf<S> =
  S extends ServiceSource<string, infer Std, infer Further>
    ? ServiceBase<Std | (keyof Further & string)> & {
        [K in Std]: Operation<StandardCalls<RowOfService<S>, PageRowOfService<S>>[K]>
      } & { [K in keyof Further]: Operation<FurtherCall<Further[K]>> }
    : never

type Split<S extends string> = S extends `${infer Head}/${infer Tail}` ? [Head, ...Split<Tail>] : [S]

type Nest<Path extends string[], Leaf> = Path extends [infer Head extends string, ...infer Rest extends string[]]
  ? { [K in Head]: Nest<Rest, Leaf> }
  : Leaf

type UnionToIntersection<U> = (U extends unknown ? (x: U) => void : never) extends (x: infer I) => void ? I : never

/** The tree of services: "admin/base/sys/user" is `tree.base.sys.user`. */
export type ServiceTree<Sources extends readonly ServiceSource[]> = UnionToIntersection<
  {
    [I in keyof Sources]: Sources[I] extends ServiceSource<`admin/${infer Path}`>
      ? Nest<Split<Path>, ServiceOf<Sources[I]>>
      : never
  }[number]
>
