// Shapes of the server's interface description, as its "eps" operation gives it.

export interface FieldDescriptor {
  propertyName: string
  type: string
  length: string
  comment: string
  nullable: boolean
  defaultValue?: unknown
  dict?: string[] | string
  source: string
}

export interface OperationRecord {
  method: 'get' | 'post'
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

export interface ServiceEntry {
  namespace: string
  permission: Record<string, string>
  search: SearchFields
  [operation: string]: any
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
