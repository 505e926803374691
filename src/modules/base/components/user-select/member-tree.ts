// The member picker's two trees: users under their department, and users under each of their
// roles. The user with id 1 (the built-in administrator) is offered in neither.
import { deptTree } from '../dept-list/dept-tree'

export interface MemberUser {
  id: number
  name?: string
  nickName?: string
  headImg?: string
  departmentId?: number | null
  roleIds?: number[]
  [field: string]: any
}

export interface MemberNode {
  /** Unique over the tree: departments, roles and users may share ids. */
  key: string
  id: number
  name: string
  isUser?: boolean
  headImg?: string
  user?: MemberUser
  children: MemberNode[]
}

const HIDDEN_USER = 1

const offered = (users: MemberUser[]) => users.filter((u) => u && u.id !== HIDDEN_USER)

const userNode = (u: MemberUser, under: string): MemberNode => ({
  key: `${under}/u${u.id}`,
  id: u.id,
  name: String(u.name ?? u.nickName ?? u.id),
  isUser: true,
  headImg: u.headImg,
  user: u,
  children: [],
})

/** Each department with its sub-departments first, then its users; users without one are left out. */
export function byDepartment(departments: unknown, users: MemberUser[]): MemberNode[] {
  const shown = offered(users)
  const walk = (nodes: any[], path: string): MemberNode[] =>
    nodes.map((d) => {
      const key = `${path}/d${d.id}`
      return {
        key,
        id: d.id,
        name: String(d.name ?? ''),
        children: [...walk(d.children ?? [], key), ...shown.filter((u) => u.departmentId === d.id).map((u) => userNode(u, key))],
      }
    })
  return walk(deptTree(departments), '')
}

/** Each role with the users whose role ids hold it. */
export function byRole(roles: unknown, users: MemberUser[]): MemberNode[] {
  const shown = offered(users)
  return (Array.isArray(roles) ? roles : []).map((r: any) => {
    const key = `/r${r.id}`
    return {
      key,
      id: r.id,
      name: String(r.name ?? ''),
      children: shown.filter((u) => Array.isArray(u.roleIds) && u.roleIds.includes(r.id)).map((u) => userNode(u, key)),
    }
  })
}

/** The ids of the user nodes among the checked ones, each once, in order. */
export function chosenIds(nodes: MemberNode[]): number[] {
  return [...new Set(nodes.filter((n) => n.isUser).map((n) => n.id))]
}

/** A value from outside as a list of ids: a single id becomes a list of one. */
export function idList(value: unknown): number[] {
  if (value === undefined || value === null || value === '') return []
  return (Array.isArray(value) ? value : [value]) as number[]
}
