import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { fileURLToPath, URL } from 'node:url'
import { gzipTwins } from './build-tools/gzip-twins'

export default defineConfig({
  base: '/',
  plugins: [vue(), gzipTwins()],
  resolve: {
    alias: {
      '/@': fileURLToPath(new URL('./src', import.meta.url)),
      '/$': fileURLToPath(new URL('./src/modules', import.meta.url)),
      '/#': fileURLToPath(new URL('./src/plugins', import.meta.url)),
      '/~': fileURLToPath(new URL('./packages', import.meta.url)),
    },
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
        // The main script's package dependencies as chunks of their own, preloaded by the index page.
        manualChunks(id) {
          if (!id.includes('node_modules')) return undefined
          if (/node_modules\/(@vue|vue|vue-router|pinia|vue-i18n|@intlify)\//.test(id)) return 'vue'
          if (/node_modules\/(element-plus|@element-plus|@floating-ui|@popperjs|async-validator|memoize-one|normalize-wheel-es|@ctrl)\//.test(id)) return 'element-plus'
          if (/node_modules\/(axios|lodash-es|dayjs|mitt|nprogress|store|@vueuse)\//.test(id)) return 'vendor'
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
