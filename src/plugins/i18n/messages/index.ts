// The interface message table: one object per locale, keyed by the simplified-Chinese text.
// The sixteen groups are merged in this fixed order; a later group's text wins for a shared key
// (the editor-preview group's "关闭" is "Close", the view group's "保存成功" "Save successfully").
import { mergeGroups, type MessageGroup, type MessageTable } from './define'
import base from './base'
import demo from './demo'
import dict from './dict'
import helper from './helper'
import recycle from './recycle'
import task from './task'
import space from './space'
import user from './user'
import crud from './crud'
import editorWang from './editor-wang'
import devTools from './dev-tools'
import editorPreview from './editor-preview'
import excel from './excel'
import theme from './theme'
import view from './view'
import upload from './upload'
import pages from './pages'

export const moduleGroups: readonly MessageGroup[] = [
  base,
  demo,
  dict,
  helper,
  recycle,
  task,
  space,
  user,
  crud,
  editorWang,
  devTools,
  editorPreview,
  excel,
  theme,
  view,
  upload,
]

/** Every group in merge order; the page texts come last and share no key with the others. */
export const messageGroups: readonly MessageGroup[] = [...moduleGroups, pages]

/** The whole table the engine uses. */
export const messages: MessageTable = mergeGroups(messageGroups)

/** The sixteen module and plugin groups alone (374 keys per locale). */
export const moduleMessages: MessageTable = mergeGroups(moduleGroups)

export * from './define'
