import { defineConfig, mergeConfig } from 'vitest/config'
import viteConfig from './vite.config'

export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'jsdom',
      include: ['src/**/*.test.ts', 'tests/unit/**/*.test.ts', 'tests/fixture-server/**/*.test.ts', 'build-tools/**/*.test.{ts,mjs}'],
      // Element Plus imports its validator as a CommonJS default; through Vite that import works as it
      // does in the built console, so form validation runs in tests too. Vite then prepares Element
      // Plus for each test file, which the first mounting test of a file waits for.
      server: { deps: { inline: ['element-plus'] } },
      testTimeout: 30000,
    },
  }),
)
