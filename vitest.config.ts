import { defineConfig, mergeConfig } from 'vitest/config'
import viteConfig from './vite.config'

export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'jsdom',
      include: ['src/**/*.test.ts', 'tests/unit/**/*.test.ts', 'tests/fixture-server/**/*.test.ts', 'build-tools/**/*.test.{ts,mjs}'],
    },
  }),
)
