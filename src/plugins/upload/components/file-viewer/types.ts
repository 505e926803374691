/** What the viewer needs of a file. */
export interface ViewedFile {
  url?: string
  preload?: string
  type?: string
}
