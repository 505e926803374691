import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { fileURLToPath, URL } from 'node:url'
import { gzipTwins } from './build-tools/gzip-twins'
import { splitIconSet } from './build-tools/split-icons'
import { signInBudget } from './build-tools/sign-in-load'

export default defineConfig({
  base: '/',
  plugins: [splitIconSet(), vue(), signInBudget(), gzipTwins()],
  resolve: {
    alias: {
      '/@': fileURLToPath(new URL('./src', import.meta.url)),
      '/$': fileURLToPath(new URL('./src/modules', import.meta.url)),
      '/#': fileURLToPath(new URL('./src/plugins', import.meta.url)),
      '/~': fileURLToPath(new URL('./packages', import.meta.url)),
    },
  },
  // The translation engine's composition interface only: no legacy interface, no global
  // components or directive (the console uses neither), no devtools hooks.
  define: {
    __VUE_I18N_LEGACY_API__: 'false',
    __VUE_I18N_FULL_INSTALL__: 'false',
    __INTLIFY_PROD_DEVTOOLS__: 'false',
  },
  server: { port: 1420, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2020',
    reportCompressedSize: true,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      output: {
        // The framework as a chunk of its own, preloaded by the index page. Every other package is
        // left where the graph puts it, so the first script holds only what the sign-in page uses.
        // Vue's CommonJS build and its template compiler are not framework here: only a CommonJS
        // package (the drag-and-drop list) asks for them, and they stay in its own lazy chunk.
        manualChunks(id) {
          if (/node_modules\/(vue\/(index\.js|dist\/vue\.cjs)|@vue\/compiler-)/.test(id)) return undefined
          if (/node_modules\/(@vue|vue|vue-router|pinia|vue-i18n|@intlify)\//.test(id)) return 'vue'
          return undefined
        },
        entryFileNames: 'static/js/[name]-[hash].js',
        chunkFileNames: 'static/js/[name]-[hash].js',
        assetFileNames: (info) => {
          const name = info.names?.[0] ?? info.name ?? ''
          const ext = name.split('.').pop() ?? ''
          if (ext === 'css') return 'static/css/[name]-[hash][extname]'
          if (['woff2', 'woff', 'ttf'].includes(ext)) return 'static/woff2/[name]-[hash][extname]'
          if (['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg'].includes(ext)) return 'static/png/[name]-[hash][extname]'
          return 'static/[ext]/[name]-[hash][extname]'
        },
      },
    },
  },
})
