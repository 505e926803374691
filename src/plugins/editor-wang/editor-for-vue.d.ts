// The Vue wrapper of the editor ships its types where its package "exports" do not reach them.
declare module '@wangeditor/editor-for-vue' {
  import type { DefineComponent } from 'vue'

  export const Editor: DefineComponent<Record<string, any>>
  export const Toolbar: DefineComponent<Record<string, any>>
}
