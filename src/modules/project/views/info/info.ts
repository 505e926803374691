// The project list's own rules: projects and their articles share one tree table without sharing
// row keys, deletions go to the table each row belongs to, an operator whose name carries a project
// or a type sees only those, and a publish reply is shown as text.
import { t } from '/#/i18n'
import type { UserInfo } from '/$/base/store/user'

export type Id = number | string

/** The table's row key: an article and a project with the same id are different rows. */
export const ROW_KEY = '_rowKey'

/** Letters, digits and "_" only: an article's name is part of addresses and file names. */
export const ARTICLE_NAME = /^[A-Za-z0-9_]+$/

/** A row with a parent is an article; any other row is a project. */
export function isArticle(row: Record<string, any> | null | undefined): boolean {
  const parentId = row?.parentId
  return parentId !== undefined && parentId !== null && parentId !== ''
}

export function rowKeyOf(row: Record<string, any>): string {
  return `${isArticle(row) ? 'article' : 'project'}-${row.id}`
}

/** Every row of the list (and its nested articles) with its table key. */
export function withRowKeys<T extends Record<string, any>>(list: T[]): T[] {
  for (const row of list) {
    if (!row || typeof row !== 'object') continue
    ;(row as Record<string, any>)[ROW_KEY] = rowKeyOf(row)
    if (Array.isArray(row.children)) withRowKeys(row.children)
  }
  return list
}

/** A page reply with its rows keyed. */
export function keyedReply(reply: unknown): unknown {
  if (Array.isArray(reply)) return withRowKeys(reply)
  if (reply && typeof reply === 'object' && Array.isArray((reply as any).list)) withRowKeys((reply as any).list)
  return reply
}

/** The selection taken apart: article ids and project ids, each once. */
export function splitSelection(rows: readonly Record<string, any>[]): { articles: Id[]; projects: Id[] } {
  const articles = new Set<Id>()
  const projects = new Set<Id>()
  for (const row of rows) {
    if (!row || typeof row !== 'object' || row.id === undefined || row.id === null) continue
    ;(isArticle(row) ? articles : projects).add(row.id)
  }
  return { articles: [...articles], projects: [...projects] }
}

export interface DeleteOps {
  articles: (ids: Id[]) => Promise<unknown>
  projects: (ids: Id[]) => Promise<unknown>
}

export interface DeleteOutcome {
  /** Some records are gone (the table no longer shows the truth). */
  deletedAny: boolean
  /** The failure that ended the deletion, if any. */
  error?: unknown
}

/** Deletes the articles first and, once they are gone, the projects; a failure ends it. */
export async function deleteSplit(rows: readonly Record<string, any>[], ops: DeleteOps): Promise<DeleteOutcome> {
  const { articles, projects } = splitSelection(rows)
  let deletedAny = false
  try {
    if (articles.length) {
      await ops.articles(articles)
      deletedAny = true
    }
    if (projects.length) {
      await ops.projects(projects)
      deletedAny = true
    }
  } catch (error) {
    return { deletedAny, error: error ?? new Error('delete failed') }
  }
  return { deletedAny }
}

/** The list request of an operator whose name names a project ("<identifier>_...") or a type
 * ("<type>-..."): always that project and that type, whatever the filter says. */
export function scopedParams(params: Record<string, any>, user: Pick<UserInfo, 'projectIdentifier' | 'type'> | null | undefined) {
  const out = { ...params }
  if (user?.projectIdentifier) out.identifier = user.projectIdentifier
  if (user?.type) out.type = user.type
  return out
}

/** A publish reply as the text of the success message (never as message options). */
export function publishText(data: unknown): string {
  if (typeof data === 'string' && data !== '') return data
  if (data === undefined || data === null || data === '') return t('发布成功')
  if (typeof data === 'object') {
    try {
      return JSON.stringify(data)
    } catch {
      return t('发布成功')
    }
  }
  return String(data)
}

export interface ArticleForm {
  name?: string
  description?: string
  language?: string
  content?: string
}

/** The article dialog's values: empty for a new article, else the article's with its first language. */
export function articleForm(article?: Record<string, any>): ArticleForm {
  if (!article) return { name: '', description: '', language: undefined, content: '' }
  const languages = Array.isArray(article.supportedLanguages) ? article.supportedLanguages : []
  return {
    name: article.name ?? '',
    description: article.description ?? '',
    language: languages[0],
    content: typeof article.content === 'string' ? article.content : '',
  }
}

/** What "add" or "update" of an article sends: one language, in a list, and where it belongs. */
export function articlePayload(form: ArticleForm, target: { article?: Record<string, any>; project?: Record<string, any> }) {
  const body: Record<string, any> = {
    name: form.name,
    description: form.description,
    supportedLanguages: form.language === undefined || form.language === null ? [] : [form.language],
    content: form.content ?? '',
  }
  if (target.article) {
    body.id = target.article.id
    body.parentId = target.article.parentId
  } else {
    body.parentId = target.project?.id
  }
  return body
}
