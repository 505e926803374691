// The helper set for pages: plugin factories for tables, forms and search bars.
import { rowEdit } from './row-edit'
import { toTree } from './to-tree'
import { setFocus } from './set-focus'
import { setAuto } from './set-auto'

export const Table = { rowEdit, toTree }
export const Form = { setFocus }
export const Search = { setAuto }
export { rowEdit, toTree, setFocus, setAuto }
