import type { Component } from 'vue'

export interface ContextMenuEntry {
  label?: string
  prefixIcon?: string | Component
  suffixIcon?: string | Component
  children?: ContextMenuEntry[]
  disabled?: boolean
  hidden?: boolean
  /** Cut long labels with an ellipsis (default true). */
  ellipsis?: boolean
  callback?: (close: () => void) => void
  [key: string]: any
}

export interface ContextMenuOptions {
  list?: ContextMenuEntry[]
  /** Mark the clicked element (or its ancestor with the class `target`) while the menu is open. */
  hover?: boolean | { target?: string; className?: string }
  /** A class for the menu box. */
  class?: string
}

export interface ContextMenuHandle {
  close: () => void
}
